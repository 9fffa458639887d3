/*
 * Quotes text one UTF-8 sequence at a time using DecodeUtf8. Printable characters are copied as
 * they are, and everything else becomes a short escape. IsPrintable decides what counts as
 * printable, and AppendHex writes fixed-width lowercase hex digits.
 */
#include "util/quote.h"

#include <cstdint>

#include "util/utf8.h"

namespace orvane {
namespace {

constexpr char kHex[] = "0123456789abcdef";

bool IsPrintable(uint32_t rune) {
  if (rune < 0x20 || rune == 0x7F) return false;
  // C1 controls and U+00A0 are escaped even though they decode cleanly.
  if (rune >= 0x80 && rune <= 0xA0) return false;
  return rune != 0xAD && rune != 0x2028 && rune != 0x2029 && rune != 0xFEFF &&
         !(rune >= 0xFFF9 && rune <= 0xFFFB) && !(rune >= 0x200B && rune <= 0x200F);
}

void AppendHex(std::string& out, uint32_t value, int digits) {
  // Emits the top digit first. For example, 0xAD with 4 digits uses shifts 12, 8, 4 and 0 and
  // gives "00ad".
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

}  // namespace

std::string QuoteText(std::string_view text) {
  std::string out = "\"";
  size_t i = 0;
  while (i < text.size()) {
    uint32_t rune = 0;
    size_t length = DecodeUtf8(text, i, rune);
    // A byte that starts no valid sequence is escaped alone and skipped, so the bytes C3 28 become
    // "\xc3(".
    if (length == 0) {
      out += "\\x";
      AppendHex(out, static_cast<unsigned char>(text[i]), 2);
      ++i;
      continue;
    }
    if (rune == '"' || rune == '\\') {
      out += '\\';
      out += static_cast<char>(rune);
    } else if (IsPrintable(rune)) {
      out.append(text.substr(i, length));
    } else {
      switch (rune) {
        case '\a':
          out += "\\a";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\v':
          out += "\\v";
          break;
        default:
          if (rune < 0x80) {
            out += "\\x";
            AppendHex(out, rune, 2);
          } else if (rune < 0x10000) {
            out += "\\u";
            AppendHex(out, rune, 4);
          } else {
            out += "\\U";
            AppendHex(out, rune, 8);
          }
      }
    }
    i += length;
  }
  out += '"';
  return out;
}

}  // namespace orvane
