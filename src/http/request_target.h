#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::http {

struct RequestTarget {
  std::string path;       // percent-decoded
  std::string raw_query;  // undecoded
};

// Splits a request target (origin or absolute form) into its decoded path and raw query;
// nullopt when the path holds a malformed %-escape.
std::optional<RequestTarget> ParseRequestTarget(std::string_view target);

}  // namespace orvane::http
