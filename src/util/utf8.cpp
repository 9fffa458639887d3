/*
 * Strict UTF-8 decoding and plain encoding. DecodeUtf8 accepts only the shortest form of each code
 * point, and AppendUtf8 picks 1 to 4 bytes from the value's range.
 */
#include "util/utf8.h"

namespace orvane {

std::size_t DecodeUtf8(std::string_view text, std::size_t i, std::uint32_t& rune) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  auto tail = [&](std::size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) {
    return k < text.size() && b(k) >= lo && b(k) <= hi;
  };
  // i must be below text.size(); only the continuation bytes are bounds-checked, through tail.
  unsigned char lead = b(i);
  if (lead < 0x80) {
    rune = lead;
    return 1;
  }
  // Lead bytes C0 and C1 would only give overlong forms, so they start at C2.
  if (lead >= 0xC2 && lead <= 0xDF && tail(i + 1)) {
    rune = ((lead & 0x1Fu) << 6) | (b(i + 1) & 0x3Fu);
    return 2;
  }
  // After E0 the second byte starts at A0, which rules out overlong forms. After ED it stops at
  // 9F, which rules out surrogates. For example, E2 80 A8 decodes to U+2028.
  if (lead >= 0xE0 && lead <= 0xEF &&
      tail(i + 1, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF) && tail(i + 2)) {
    rune = ((lead & 0x0Fu) << 12) | ((b(i + 1) & 0x3Fu) << 6) | (b(i + 2) & 0x3Fu);
    return 3;
  }
  // After F0 the second byte starts at 90, which rules out overlong forms. After F4 it stops at
  // 8F, which caps values at U+10FFFF.
  if (lead >= 0xF0 && lead <= 0xF4 &&
      tail(i + 1, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF) && tail(i + 2) &&
      tail(i + 3)) {
    rune = ((lead & 0x07u) << 18) | ((b(i + 1) & 0x3Fu) << 12) | ((b(i + 2) & 0x3Fu) << 6) |
           (b(i + 3) & 0x3Fu);
    return 4;
  }
  return 0;
}

// The value is encoded without checking it. For example, U+00E9 is below 0x800 and becomes C3 A9.
void AppendUtf8(std::string& out, std::uint32_t rune) {
  if (rune < 0x80) {
    out += static_cast<char>(rune);
  } else if (rune < 0x800) {
    out += static_cast<char>(0xC0 | (rune >> 6));
    out += static_cast<char>(0x80 | (rune & 0x3F));
  } else if (rune < 0x10000) {
    out += static_cast<char>(0xE0 | (rune >> 12));
    out += static_cast<char>(0x80 | ((rune >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (rune & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (rune >> 18));
    out += static_cast<char>(0x80 | ((rune >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((rune >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (rune & 0x3F));
  }
}

}  // namespace orvane
