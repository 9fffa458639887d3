#pragma once

#include <string>
#include <string_view>

namespace orvane::sysinfo {

// The value of `key` ("ID", "VERSION") in the text of "os-release", without one pair of
// enclosing double quotes; empty when the key is absent. A key given twice keeps its last
// value.
std::string OsReleaseValue(std::string_view text, std::string_view key);

}  // namespace orvane::sysinfo
