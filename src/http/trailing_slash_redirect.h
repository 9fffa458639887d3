#pragma once

#include <string>
#include <string_view>

#include "http/request_context.h"

namespace orvane::http {

// The location for a route path asked for with one trailing '/': the path without it, behind
// the cleaned segments of X-Forwarded-Prefix, with the raw query kept.
std::string TrailingSlashLocation(std::string_view path, std::string_view forwarded_prefix,
                                  std::string_view raw_query);

// 301 to that location, with the link body that browsers show.
void WriteTrailingSlashRedirect(RequestContext& ctx);

}  // namespace orvane::http
