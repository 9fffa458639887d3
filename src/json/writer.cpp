/*
 * Serializes a json::Value to compact JSON, appending to one string. AppendValue dispatches on the
 * variant's alternative and recurses through arrays. Map and Record both go through AppendMembers:
 * a Map writes keys in sorted order, a Record in the order they were added. Strings go through
 * AppendString and doubles through AppendDouble. The first failing double aborts the write, and
 * Write then returns only the error, dropping the partial text.
 */
#include "json/writer.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "util/utf8.h"

namespace orvane::json {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendUnicodeEscape(std::string& out, unsigned code) {
  out += "\\u";
  out += kHex[(code >> 12) & 0xF];
  out += kHex[(code >> 8) & 0xF];
  out += kHex[(code >> 4) & 0xF];
  out += kHex[code & 0xF];
}

// Declared ahead because AppendMembers and AppendValue call each other.
Result<void> AppendValue(std::string& out, const Value& value);

// The auto parameter makes this a template that serves both std::map and the Record's vector of
// pairs, since each element binds as key and value.
Result<void> AppendMembers(std::string& out, const auto& members) {
  out += '{';
  bool first = true;
  for (const auto& [key, member] : members) {
    if (!first) out += ',';
    first = false;
    AppendString(out, key);
    out += ':';
    if (auto appended = AppendValue(out, member); !appended) return appended;
  }
  out += '}';
  return {};
}

Result<void> AppendValue(std::string& out, const Value& value) {
  return std::visit(
      [&out](const auto& v) -> Result<void> {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          out += "null";
        } else if constexpr (std::is_same_v<T, bool>) {
          out += v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t>) {
          // 24 characters hold the 20 digits of the largest uint64 or the sign and 19 digits of
          // the smallest int64.
          char buffer[24];
          auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
          out.append(buffer, end);
        } else if constexpr (std::is_same_v<T, double>) {
          return AppendDouble(out, v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          AppendString(out, v);
        } else if constexpr (std::is_same_v<T, Array>) {
          out += '[';
          for (size_t i = 0; i < v.size(); ++i) {
            if (i != 0) out += ',';
            if (auto appended = AppendValue(out, v[i]); !appended) return appended;
          }
          out += ']';
        } else if constexpr (std::is_same_v<T, Map>) {
          return AppendMembers(out, v);
        } else {
          return AppendMembers(out, v.members);
        }
        return {};
      },
      value.variant());
}

}  // namespace

void AppendString(std::string& out, std::string_view text) {
  out += '"';
  size_t i = 0;
  while (i < text.size()) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (b >= 0x80) {
      std::uint32_t rune = 0;
      size_t length = DecodeUtf8(text, i, rune);
      if (length == 0) {
        out += "\\ufffd";
        ++i;
        continue;
      }
      if (rune == 0x2028 || rune == 0x2029) {
        AppendUnicodeEscape(out, rune);
      } else {
        out.append(text.substr(i, length));
      }
      i += length;
      continue;
    }
    switch (b) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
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
      case '<':
      case '>':
      case '&':
        AppendUnicodeEscape(out, b);
        break;
      default:
        if (b < 0x20) {
          AppendUnicodeEscape(out, b);
        } else {
          out += static_cast<char>(b);
        }
    }
    ++i;
  }
  out += '"';
}

Result<void> AppendDouble(std::string& out, double value) {
  if (std::isnan(value)) return Error{"json: unsupported value: NaN"};
  if (std::isinf(value))
    return Error{value > 0 ? "json: unsupported value: +Inf" : "json: unsupported value: -Inf"};
  // Zero is handled apart so that -0.0 keeps its sign as "-0".
  if (value == 0) {
    out += std::signbit(value) ? "-0" : "0";
    return {};
  }
  // Shortest round-trip digits in scientific form, then laid out by magnitude.
  char buffer[40];
  // Example: 1234.5 gives "1.2345e+03", from which the code takes digits "12345" and exponent 3.
  auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  std::string_view sci(buffer, static_cast<size_t>(end - buffer));
  bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  size_t e_pos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e_pos)) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  std::string_view exp_text = sci.substr(e_pos + 1);
  if (exp_text.front() == '+') exp_text.remove_prefix(1);
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);

  if (negative) out += '-';
  double magnitude = std::fabs(value);
  // Inside this range the output is plain decimal, with point digits before the '.'. Traces:
  // 1234.5 has point 4 of 5 digits and gives "1234.5". 0.00012 has digits "12" and exponent -4, so
  // point is -3 and the output is "0.00012". 1e20 gives "1" followed by 20 zeros.
  if (magnitude >= 1e-6 && magnitude < 1e21) {
    int point = exponent + 1;  // digits before the decimal point
    int count = static_cast<int>(digits.size());
    if (point <= 0) {
      out += "0.";
      out.append(static_cast<size_t>(-point), '0');
      out += digits;
    } else if (point >= count) {
      out += digits;
      out.append(static_cast<size_t>(point - count), '0');
    } else {
      out.append(digits, 0, static_cast<size_t>(point));
      out += '.';
      out.append(digits, static_cast<size_t>(point), std::string::npos);
    }
    return {};
  }
  // Outside the range the output is exponent form without padding: 1e21 gives "1e+21", and 1.5e-7
  // gives "1.5e-7".
  out += digits[0];
  if (digits.size() > 1) {
    out += '.';
    out.append(digits, 1, std::string::npos);
  }
  out += 'e';
  out += exponent < 0 ? '-' : '+';
  out += std::to_string(exponent < 0 ? -exponent : exponent);
  return {};
}

Result<std::string> Write(const Value& value) {
  std::string out;
  out.reserve(512);
  if (auto appended = AppendValue(out, value); !appended) return appended.error();
  return out;
}

}  // namespace orvane::json
