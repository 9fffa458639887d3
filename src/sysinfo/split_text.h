#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane::sysinfo {

// Every piece between separators: n separators give n + 1 pieces, empty ones included.
std::vector<std::string_view> SplitAt(std::string_view text, char separator);

// ASCII letters in lower case, other bytes unchanged.
std::string LowerAscii(std::string_view text);

}  // namespace orvane::sysinfo
