#pragma once

#include <cstdint>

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

}  // namespace orvane::sysinfo
