#include "logging/debug_string.h"

#include <cstddef>
#include <cstdint>

namespace tamble::logging {
namespace {

// Decodes one UTF-8 sequence at the front of `bytes` and returns its
// length, or 0 when the first byte does not start a valid sequence
// (overlong forms, surrogates and values above U+10FFFF are invalid).
std::size_t decode_one(std::string_view bytes, char32_t& code_point) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  std::uint8_t lead = byte(0);
  std::size_t length;
  char32_t value;
  std::uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead < 0x80) {
    code_point = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    std::uint8_t next = byte(i);
    if (i == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF)) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  code_point = value;
  return length;
}

// Control, format, private-use and non-character code points, and every
// separator except the ASCII blank: what a reader could not see or could
// confuse with something else.
bool is_printable(char32_t c) {
  struct Range {
    char32_t first, last;
  };
  static constexpr Range kHidden[] = {
      {0x0000, 0x001F},   {0x007F, 0x00A0},   {0x00AD, 0x00AD},    {0x0600, 0x0605},   {0x061C, 0x061C},
      {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},    {0x08E2, 0x08E2},   {0x1680, 0x1680},
      {0x180E, 0x180E},   {0x2000, 0x200F},   {0x2028, 0x202F},    {0x205F, 0x2064},   {0x2066, 0x206F},
      {0x3000, 0x3000},   {0xE000, 0xF8FF},   {0xFDD0, 0xFDEF},    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
      {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F},  {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
      {0xE0001, 0xE0001}, {0xE0020, 0xE007F}, {0xF0000, 0x10FFFF},
  };
  if ((c & 0xFFFE) == 0xFFFE) return false;  // U+xFFFE and U+xFFFF of every plane
  for (const Range& range : kHidden) {
    if (c < range.first) return true;
    if (c <= range.last) return false;
  }
  return true;
}

constexpr char kHex[] = "0123456789abcdef";
constexpr char kUpperHex[] = "0123456789ABCDEF";

void append_escaped(std::string& out, char32_t c, std::string_view raw) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\0':
      out += "\\0";
      return;
    default:
      break;
  }
  if (is_printable(c)) {
    out += raw;
    return;
  }
  out += "\\u{";
  int shift = 20;
  while (shift > 0 && ((c >> shift) & 0xF) == 0) shift -= 4;
  for (; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
  out += '}';
}

}  // namespace

void append_debug_string(std::string& out, std::string_view bytes) {
  out += '"';
  while (!bytes.empty()) {
    char32_t c;
    std::size_t length = decode_one(bytes, c);
    if (length == 0) {
      // Each byte outside a valid sequence stands for itself; the bytes
      // after it are tried again as the start of a sequence.
      auto b = static_cast<std::uint8_t>(bytes[0]);
      out += "\\x";
      out += kUpperHex[b >> 4];
      out += kUpperHex[b & 0xF];
      bytes.remove_prefix(1);
      continue;
    }
    append_escaped(out, c, bytes.substr(0, length));
    bytes.remove_prefix(length);
  }
  out += '"';
}

std::string debug_string(std::string_view bytes) {
  std::string out;
  append_debug_string(out, bytes);
  return out;
}

}  // namespace tamble::logging
