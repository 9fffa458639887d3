#pragma once

#include <cstdint>
#include <string_view>

namespace orvane::sysinfo {

// The sum of the "low" watermarks of every zone in the text of "zoneinfo", in pages. A value
// that is not a number, or a missing one, counts 0.
std::uint64_t ZoneLowWatermarkPages(std::string_view text);

}  // namespace orvane::sysinfo
