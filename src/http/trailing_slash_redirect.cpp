/*
 * Builds the 301 answer for a route that was asked for with a trailing slash. The location joins
 * three parts: the X-Forwarded-Prefix header, cut to cleaned segments of letters, digits and '-';
 * the request path without its last character; and the raw query. Non-ASCII bytes are
 * percent-escaped for the Location header, and the same text is HTML-escaped into the link body.
 */
#include "http/trailing_slash_redirect.h"

#include <vector>

namespace orvane::http {
namespace {

// Path cleaning: empty and '.' segments vanish, '..' takes the segment before it along.
std::vector<std::string> CleanSegments(std::string_view path) {
  std::vector<std::string> segments;
  size_t start = 0;
  // Because of the <=, the empty piece after a final '/' is also visited. For example
  // "/a/./b/../c" gives ["a","c"], and ".." with nothing before it is dropped.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.emplace_back(segment);
    }
    start = end + 1;
  }
  return segments;
}

bool IsSafePrefixChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

std::string HexEscapeNonAscii(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    // Each byte of 0x80 or above becomes lowercase %xx, so 0xC3 gives "%c3". ASCII, spaces
    // included, passes unchanged.
    if (byte >= 0x80) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&#34;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::string TrailingSlashLocation(std::string_view path, std::string_view forwarded_prefix,
                                  std::string_view raw_query) {
  std::string location;
  // Characters are filtered after cleaning, so a segment can still come out empty.
  for (const std::string& segment : CleanSegments(forwarded_prefix)) {
    std::string safe;
    for (char c : segment) {
      if (IsSafePrefixChar(c)) safe += c;
    }
    if (!safe.empty()) location += "/" + safe;
  }
  // Drops the final character, which is the trailing slash for requests routed here: "/stats/"
  // becomes "/stats".
  location += path.substr(0, path.size() - 1);
  if (!raw_query.empty()) {
    location += '?';
    location += raw_query;
  }
  return location;
}

void WriteTrailingSlashRedirect(RequestContext& ctx) {
  const Request& request = ctx.request();
  std::string location =
      TrailingSlashLocation(request.path, ctx.Header("X-Forwarded-Prefix"), request.raw_query);
  ctx.SetStatus(301);
  ctx.SetHeader("Location", HexEscapeNonAscii(location));
  ctx.SetHeader("Content-Type", "text/html; charset=utf-8");
  ctx.WriteBody("<a href=\"" + HtmlEscape(location) + "\">Moved Permanently</a>.\n\n");
}

}  // namespace orvane::http
