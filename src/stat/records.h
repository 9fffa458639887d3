#pragma once

#include "json/value.h"
#include "sysinfo/host.h"
#include "sysinfo/memory.h"
#include "sysinfo/swap.h"

namespace orvane::collector {

// The records as clients see them: every member, in declared order, under its JSON key.
json::Record ToJson(const sysinfo::VirtualMemoryRecord& record);
json::Record ToJson(const sysinfo::SwapMemoryRecord& record);
json::Record ToJson(const sysinfo::HostInfoRecord& record);

}  // namespace orvane::collector
