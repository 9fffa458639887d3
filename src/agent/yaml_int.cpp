/*
 * Reads a plain scalar as a 32-bit integer the way a YAML 1.1 reader would. The sign is split off,
 * and the rest is tried first as an integer in its prefixed base, then as a decimal float
 * truncated toward zero. A scalar that is neither is classified as infinity or NaN, boolean or
 * text, and that class only chooses the error message.
 */
#include "agent/yaml_int.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace orvane::agent {
namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The integer's magnitude, saturated just above the 32-bit range, or nothing when the digits
// are not all of the base or there is none.
std::optional<std::uint64_t> Magnitude(std::string_view digits, int base) {
  // 2^32 is above both 2^31 and kMax, so a saturated value still fails the range check. Capping
  // each step keeps value*16+15 far from 64-bit overflow; for example, "0xFFFFFFFFFF" stops at
  // 4294967296 and is rejected.
  constexpr std::uint64_t kCeiling = std::uint64_t{1} << 32;
  std::uint64_t value = 0;
  bool any = false;
  for (char c : digits) {
    // Underscores are skipped anywhere, also right after a prefix: "0x_1F" gives 31, while "0x__"
    // has no digit and gives nothing.
    if (c == '_') continue;
    int digit = DigitValue(c);
    if (digit < 0 || digit >= base) return std::nullopt;
    any = true;
    value = std::min(value * static_cast<std::uint64_t>(base) + digit, kCeiling);
  }
  if (!any) return std::nullopt;
  return value;
}

// The unsigned part of an integer scalar (sign already removed).
std::optional<std::uint64_t> IntegerMagnitude(std::string_view text) {
  // The letter prefixes are tested before the bare leading 0, which would otherwise match "0x1". A
  // lone "0" has size 1 and is read as decimal. "08" fails as octal, then passes the float path
  // and resolves to 8.
  if (text.starts_with("0x")) return Magnitude(text.substr(2), 16);
  if (text.starts_with("0o")) return Magnitude(text.substr(2), 8);
  if (text.starts_with("0b")) return Magnitude(text.substr(2), 2);
  if (text.size() > 1 && text[0] == '0') return Magnitude(text.substr(1), 8);
  // A leading underscore or letter is not a decimal integer, so "_1" gives nothing here.
  if (text.empty() || !IsDigit(text[0])) return std::nullopt;
  return Magnitude(text, 10);
}

// Digits with an optional fraction, or a fraction alone, then an optional exponent.
bool IsDecimalFloat(std::string_view text) {
  size_t i = 0;
  size_t integer_digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++integer_digits;
  size_t fraction_digits = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++fraction_digits;
  }
  // A lone "." is refused, while ".5" and "5." are accepted.
  if (integer_digits == 0 && fraction_digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponent_digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponent_digits;
    // An exponent marker needs at least one digit, so "1e" and "1e+" are refused.
    if (exponent_digits == 0) return false;
  }
  return i == text.size();
}

// Infinity is matched on the unsigned part, so "-.inf" counts; NaN is matched on the whole scalar,
// so "-.nan" falls through to text.
bool IsInfinityOrNan(std::string_view plain, std::string_view unsigned_part) {
  for (std::string_view word : {".inf", ".Inf", ".INF"}) {
    if (unsigned_part == word) return true;
  }
  for (std::string_view word : {".nan", ".NaN", ".NAN"}) {
    if (plain == word) return true;
  }
  return false;
}

bool IsBoolean(std::string_view text) {
  for (std::string_view word :
       {"y",    "Y",    "yes",   "Yes",   "YES",   "n",  "N",  "no", "No",  "NO",  "true",
        "True", "TRUE", "false", "False", "FALSE", "on", "On", "ON", "off", "Off", "OFF"}) {
    if (text == word) return true;
  }
  return false;
}

}  // namespace

Result<std::int32_t> ResolveYamlInt32(std::string_view plain) {
  std::string_view unsigned_part = plain;
  bool negative = false;
  if (!unsigned_part.empty() && (unsigned_part[0] == '+' || unsigned_part[0] == '-')) {
    negative = unsigned_part[0] == '-';
    unsigned_part.remove_prefix(1);
  }

  if (std::optional<std::uint64_t> magnitude = IntegerMagnitude(unsigned_part)) {
    // The negation is done in 64 bits, so "-2147483648" gives kMin and is accepted, while
    // "2147483648" exceeds kMax and is refused.
    std::int64_t value =
        negative ? -static_cast<std::int64_t>(*magnitude) : static_cast<std::int64_t>(*magnitude);
    if (value < kMin || value > kMax) return Error{"an integer out of range"};
    return static_cast<std::int32_t>(value);
  }

  // As for integers, an underscore may not lead the number.
  std::string number;
  for (char c : unsigned_part) {
    if (c != '_') number += c;
  }
  // "1_000.5" becomes "1000.5" and gives 1000, while "_1.5" is refused because the underscore
  // leads the unsigned part.
  if (!unsigned_part.starts_with('_') && IsDecimalFloat(number)) {
    // strtod saturates to infinity on overflow and to zero on underflow, both right here.
    double value = std::strtod(((negative ? "-" : "") + number).c_str(), nullptr);
    // Truncation goes toward zero, so "-2.7" gives -2. "1e400" becomes infinity and is refused as
    // out of range.
    double truncated = std::trunc(value);
    if (truncated < static_cast<double>(kMin) || truncated > static_cast<double>(kMax)) {
      return Error{"a float out of range"};
    }
    return static_cast<std::int32_t>(truncated);
  }
  if (IsInfinityOrNan(plain, unsigned_part)) return Error{"a float out of range"};
  // The check uses the whole scalar, so a signed word such as "+yes" is reported as text.
  if (IsBoolean(plain)) return Error{"a boolean"};
  return Error{"a text"};
}

}  // namespace orvane::agent
