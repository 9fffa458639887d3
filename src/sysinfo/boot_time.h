#pragma once

#include <cstdint>
#include <string_view>

#include "sysinfo/virtualization.h"
#include "util/result.h"

namespace orvane::sysinfo {

// The "btime" line of the text of "stat", in Unix seconds.
Result<std::int64_t> BootTimeFromStat(std::string_view stat_text);

// `now` (Unix seconds) minus the whole seconds of uptime in the text of "uptime".
Result<std::int64_t> BootTimeFromUptime(std::string_view uptime_text, std::int64_t now);

// From HOST_PROC/stat; inside lxc and docker guests, whose "btime" is the host's, from
// HOST_PROC/uptime and the clock.
Result<std::uint64_t> BootTime(const Virtualization& virtualization);

}  // namespace orvane::sysinfo
