#pragma once

#include <string_view>
#include <vector>

namespace orvane::sysinfo {

// Pieces between runs of Unicode white space (the ASCII blanks, U+0085, U+00A0 and the space
// separators), for tables whose cells may hold any UTF-8 text.
std::vector<std::string_view> SplitWhiteSpace(std::string_view text);

}  // namespace orvane::sysinfo
