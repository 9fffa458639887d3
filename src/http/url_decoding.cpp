/*
 * Decodes percent-escaped text and splits raw query strings into ordered name/value pairs;
 * ParseQuery runs PercentDecode on both halves of each piece.
 */
#include "http/url_decoding.h"

namespace orvane::http {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> PercentDecode(std::string_view text, bool plus_as_space) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      // Both digit positions must exist: "a%4" fails because i + 2 equals the size.
      if (i + 2 >= text.size()) return std::nullopt;
      int high = HexValue(text[i + 1]);
      int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      // "%2F" gives 2*16+15 = 47, which is '/'. Decoded bytes are not scanned again, so "%2525"
      // yields "%25".
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else if (c == '+' && plus_as_space) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

QueryParams ParseQuery(std::string_view raw_query) {
  QueryParams params;
  while (!raw_query.empty()) {
    size_t amp = raw_query.find('&');
    std::string_view piece = raw_query.substr(0, amp);
    raw_query = amp == std::string_view::npos ? std::string_view() : raw_query.substr(amp + 1);
    // A piece that holds ';' anywhere is dropped whole, so "a=1;b=2" contributes nothing.
    if (piece.empty() || piece.find(';') != std::string_view::npos) continue;
    size_t eq = piece.find('=');
    std::string_view name = piece.substr(0, eq);
    // Without '=', the value is empty: "flag" gives ("flag",""). Only the first '=' splits, so
    // "a==b" gives ("a","=b").
    std::string_view value =
        eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1);
    auto decoded_name = PercentDecode(name, true);
    auto decoded_value = PercentDecode(value, true);
    if (!decoded_name || !decoded_value) continue;
    params.emplace_back(std::move(*decoded_name), std::move(*decoded_value));
  }
  return params;
}

}  // namespace orvane::http
