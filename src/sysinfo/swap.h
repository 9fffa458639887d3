#pragma once

#include <cstdint>
#include <string_view>

#include "util/result.h"

namespace orvane::sysinfo {

struct SwapMemoryRecord {
  std::uint64_t total = 0;
  std::uint64_t used = 0;
  std::uint64_t free = 0;
  double usedPercent = 0;
  std::uint64_t sin = 0;
  std::uint64_t sout = 0;
  std::uint64_t pgin = 0;
  std::uint64_t pgout = 0;
  std::uint64_t pgfault = 0;
  std::uint64_t pgmajfault = 0;
};

// sysinfo(2) plus the HOST_PROC/vmstat counters.
Result<SwapMemoryRecord> SwapMemory();

// total, used, free and usedPercent from the sysinfo(2) swap figures and memory unit.
SwapMemoryRecord SwapFromSysinfo(std::uint64_t total_swap, std::uint64_t free_swap,
                                 std::uint64_t unit);

// Sets the paging counters found in the text of "vmstat"; a value that is not a number
// leaves its field as it was.
void ApplyVmstat(SwapMemoryRecord& record, std::string_view vmstat);

}  // namespace orvane::sysinfo
