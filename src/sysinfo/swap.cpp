#include "sysinfo/swap.h"

namespace orvane::sysinfo {

Result<SwapMemoryRecord> SwapMemory() { return SwapMemoryRecord{}; }

}  // namespace orvane::sysinfo
