/*
 * Decodes a mount table field as the body of a double-quoted string literal, falling back to the
 * raw field. DecodeLiteralBody walks the bytes and hands each backslash escape to DecodeEscape. It
 * copies ASCII and well-formed multibyte sequences and replaces other bytes with kReplacement. A
 * bare quote, a newline or a bad escape rejects the whole body.
 */
#include <cstdint>
#include <optional>

#include "sysinfo/partitions.h"
#include "util/utf8.h"

namespace orvane::sysinfo {
namespace {

constexpr std::string_view kReplacement = "\xef\xbf\xbd";
// These are parallel tables: the letter at index i in kEscapeLetters decodes to the byte at index
// i in kEscapeValues, so both must change together.
constexpr std::string_view kEscapeLetters = "abfnrtv\\\"";
constexpr std::string_view kEscapeValues = "\a\b\f\n\r\t\v\\\"";

// Accumulates digits in `base`. Any character outside 0-9, a-f and A-F, or at or above the base,
// gives nullopt. Empty input yields 0, so callers check lengths themselves.
std::optional<std::uint32_t> ParseDigits(std::string_view digits, int base) {
  std::uint32_t value = 0;
  for (char c : digits) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    if (digit >= base) return std::nullopt;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
  }
  return value;
}

// Decodes the escape at the start of `text` (just after its backslash) into `out`; returns the
// length consumed, or 0 for an invalid escape.
size_t DecodeEscape(std::string_view text, std::string& out) {
  if (text.empty()) return 0;
  char kind = text[0];
  if (size_t at = kEscapeLetters.find(kind); at != std::string_view::npos) {
    out += kEscapeValues[at];
    return 1;
  }
  // Octal takes exactly three digits and at most 0xff: \040 gives byte 32, a space, while \400
  // (256) is rejected.
  if (kind >= '0' && kind <= '7') {
    auto value = ParseDigits(text.substr(0, 3), 8);
    if (text.size() < 3 || !value || *value > 0xff) return 0;
    out += static_cast<char>(*value);
    return 3;
  }
  size_t digits = kind == 'x' ? 2 : kind == 'u' ? 4 : kind == 'U' ? 8 : 0;
  if (digits == 0 || text.size() < 1 + digits) return 0;
  auto value = ParseDigits(text.substr(1, digits), 16);
  if (!value) return 0;
  if (kind == 'x') {
    out += static_cast<char>(*value);
  } else {
    if (*value > 0x10ffff || (*value >= 0xd800 && *value <= 0xdfff)) return 0;
    AppendUtf8(out, *value);
  }
  return 1 + digits;
}

std::optional<std::string> DecodeLiteralBody(std::string_view body) {
  std::string out;
  size_t i = 0;
  while (i < body.size()) {
    char c = body[i];
    if (c == '"' || c == '\n') return std::nullopt;
    if (c == '\\') {
      size_t used = DecodeEscape(body.substr(i + 1), out);
      if (used == 0) return std::nullopt;
      i += 1 + used;
    } else if (static_cast<unsigned char>(c) < 0x80) {
      out += c;
      ++i;
    } else if (std::uint32_t rune = 0; size_t length = DecodeUtf8(body, i, rune)) {
      out += body.substr(i, length);
      i += length;
    } else {
      // A decoded literal holds characters only; a stray byte reads as the replacement one.
      out += kReplacement;
      ++i;
    }
  }
  return out;
}

}  // namespace

std::string DecodeMountPoint(std::string_view field) {
  return DecodeLiteralBody(field).value_or(std::string(field));
}

}  // namespace orvane::sysinfo
