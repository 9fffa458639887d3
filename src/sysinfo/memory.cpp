#include "sysinfo/memory.h"

namespace orvane::sysinfo {

Result<VirtualMemoryRecord> VirtualMemory() { return VirtualMemoryRecord{}; }

}  // namespace orvane::sysinfo
