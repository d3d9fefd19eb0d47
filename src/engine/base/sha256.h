// SHA-256 (FIPS 180-4), libmd's: the digest by which a compression
// dictionary is named in the streams made against it and in HTTP headers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace tamble {

using Sha256Digest = std::array<std::uint8_t, 32>;

// Any thread; reentrant. The digest of `data`.
Sha256Digest sha256(std::span<const std::uint8_t> data);

// "9f86d0...": the digest in lowercase hexadecimal, as sha256sum prints it.
std::string hex_text(const Sha256Digest& digest);

}  // namespace tamble
