/*
 * Splits a request target into a percent-decoded path and an undecoded query, first reducing an
 * absolute-form target to what follows its authority.
 */
#include "http/request_target.h"

#include "http/url_decoding.h"

namespace orvane::http {

std::optional<RequestTarget> ParseRequestTarget(std::string_view target) {
  // Absolute form: drop the scheme and authority.
  if (size_t scheme = target.find("://");
      scheme != std::string_view::npos &&
      target.substr(0, scheme).find('/') == std::string_view::npos) {
    size_t path_start = target.find('/', scheme + 3);
    size_t query_start = target.find('?', scheme + 3);
    size_t cut = std::min(path_start, query_start);
    target = cut == std::string_view::npos ? std::string_view("/") : target.substr(cut);
  }
  RequestTarget result;
  size_t question = target.find('?');
  std::string_view raw_path = target.substr(0, question);
  if (question != std::string_view::npos)
    result.raw_query = std::string(target.substr(question + 1));
  auto path = PercentDecode(raw_path, false);
  if (!path) return std::nullopt;
  result.path = std::move(*path);
  return result;
}

}  // namespace orvane::http
