#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "sysinfo/memory.h"
#include "util/result.h"

namespace orvane::sysinfo {

// What "meminfo" says, before the derived fields are computed.
struct MeminfoValues {
  // Line-based fields in bytes (huge page counts in pages); `cached` already includes
  // SReclaimable. `available`, `used` and `usedPercent` are left for the caller.
  VirtualMemoryRecord record;
  bool has_available = false;
  bool has_sreclaimable = false;
  // Bytes; only for estimating available memory on kernels without MemAvailable.
  std::optional<std::uint64_t> active_file;
  std::optional<std::uint64_t> inactive_file;
};

// Fails with the parse error of the first recognized line whose value is not a number.
Result<MeminfoValues> ParseMeminfo(std::string_view text);

}  // namespace orvane::sysinfo
