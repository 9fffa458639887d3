#include "stat/records.h"

namespace orvane::collector {

json::Record ToJson(const sysinfo::VirtualMemoryRecord&) { return {}; }
json::Record ToJson(const sysinfo::SwapMemoryRecord&) { return {}; }
json::Record ToJson(const sysinfo::HostInfoRecord&) { return {}; }

}  // namespace orvane::collector
