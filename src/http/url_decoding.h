#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane::http {

// %XX becomes the byte XX; with `plus_as_space`, '+' becomes a space (query components).
// nullopt when a '%' is not followed by two hexadecimal digits.
std::optional<std::string> PercentDecode(std::string_view text, bool plus_as_space);

// Query parameters in order of appearance; a name may occur several times.
using QueryParams = std::vector<std::pair<std::string, std::string>>;

// Splits at '&', skips empty pieces, drops pieces holding ';' or a malformed escape, splits
// each at its first '=' and decodes both halves.
QueryParams ParseQuery(std::string_view raw_query);

}  // namespace orvane::http
