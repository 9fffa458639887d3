#pragma once

#include <vector>

#include "json/value.h"
#include "sysinfo/cpu_times.h"
#include "sysinfo/net_counters.h"

namespace orvane::collector {

// {"multi": busy fraction of all CPUs, "single": one per CPU of the first sample}. CPUs are
// paired by position; a second sample that is too short is a Fault.
json::Map CpuFigures(const std::vector<sysinfo::CpuTimes>& first,
                     const std::vector<sysinfo::CpuTimes>& second);

// {"devices": {...}, "delta": {in, out}, "total": {in, out}} over the nominal half second.
// Interfaces are paired by name (the k-th line of a name with the k-th of the same name), so
// interfaces that come and go between the samples disturb nothing else; a new interface has
// no rate yet, and a counter that went backwards counts no traffic.
json::Map NetFigures(const std::vector<sysinfo::NicCounters>& first,
                     const std::vector<sysinfo::NicCounters>& second);

}  // namespace orvane::collector
