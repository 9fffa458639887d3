/*
 * Strict integer and floating-point parsers built on std::from_chars. The integer forms first
 * require a non-empty run of ASCII digits, after one optional sign for ParseInt64, so from_chars
 * can only report overflow. ParseError builds every failure message.
 */
#include "sysinfo/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "util/quote.h"

namespace orvane::sysinfo {
namespace {

Error ParseError(const char* step, std::string_view text, const char* reason) {
  return Error{std::string(step) + ": parsing " + QuoteText(text) + ": " + reason};
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

Result<std::uint64_t> ParseUint64(std::string_view text) {
  if (!AllDigits(text)) return ParseError("ParseUint", text, "invalid syntax");
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    return ParseError("ParseUint", text, "value out of range");
  }
  return value;
}

Result<std::int64_t> ParseInt64(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (!AllDigits(digits)) return ParseError("ParseInt", text, "invalid syntax");
  // from_chars accepts a leading '-' but not '+', so only '+' is dropped: "+42" parses as "42".
  // text cannot be empty here, because empty digits have already failed.
  std::string normalized(text.front() == '+' ? text.substr(1) : text);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(normalized.data(), normalized.data() + normalized.size(), value);
  if (ec == std::errc::result_out_of_range) {
    return ParseError("ParseInt", text, "value out of range");
  }
  return value;
}

Result<double> ParseDouble(std::string_view text) {
  std::string_view body = text;
  if (!body.empty() && body.front() == '+') body.remove_prefix(1);
  // Only one '+' is removed, so "++1" is rejected.
  if (body.empty() || body.front() == '+') return ParseError("ParseFloat", text, "invalid syntax");
  double value = 0;
  auto [end, ec] =
      std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
  // The whole text must be consumed, so "1.5x" fails as invalid syntax. On overflow, from_chars
  // still points past the matched number, so that case reaches the range check below.
  if (end != body.data() + body.size() || ec == std::errc::invalid_argument) {
    return ParseError("ParseFloat", text, "invalid syntax");
  }
  if (ec == std::errc::result_out_of_range) {
    return ParseError("ParseFloat", text, "value out of range");
  }
  return value;
}

}  // namespace orvane::sysinfo
