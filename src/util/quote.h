#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The text in double quotes with a backslash before each double quote and backslash, and
// control characters, unprintable characters and invalid bytes written as escapes
// (\n, \x01, \u00ad).
std::string QuoteText(std::string_view text);

}  // namespace orvane
