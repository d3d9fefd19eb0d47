#include "engine/base/sha256.h"

// libmd's SHA-256 (Debian's libmd-dev, BSD's message digests): small, and a
// static archive the prebuilt addons link in whole. OpenSSL's libcrypto
// would pull in its provider machinery (megabytes, sockets, dlopen) through
// its current API, and its small SHA256_* calls are deprecated.
#include <sha2.h>

static_assert(SHA256_DIGEST_LENGTH == std::tuple_size_v<tamble::Sha256Digest>);

namespace tamble {

Sha256Digest sha256(std::span<const std::uint8_t> data) {
  SHA2_CTX context;
  SHA256Init(&context);
  SHA256Update(&context, data.data(), data.size());
  Sha256Digest digest;
  SHA256Final(digest.data(), &context);
  return digest;
}

std::string hex_text(const Sha256Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(64);
  for (std::uint8_t byte : digest) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

}  // namespace tamble
