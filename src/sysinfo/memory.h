#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace orvane::sysinfo {

// Physical memory in bytes (huge page counts are pages), fields in the order clients see them.
struct VirtualMemoryRecord {
  std::uint64_t total = 0;
  std::uint64_t available = 0;
  std::uint64_t used = 0;
  double usedPercent = 0;
  std::uint64_t free = 0;
  std::uint64_t active = 0;
  std::uint64_t inactive = 0;
  std::uint64_t wired = 0;
  std::uint64_t laundry = 0;
  std::uint64_t buffers = 0;
  std::uint64_t cached = 0;
  std::uint64_t writeback = 0;
  std::uint64_t dirty = 0;
  std::uint64_t writebacktmp = 0;
  std::uint64_t shared = 0;
  std::uint64_t slab = 0;
  std::uint64_t sreclaimable = 0;
  std::uint64_t sunreclaim = 0;
  std::uint64_t pagetables = 0;
  std::uint64_t swapcached = 0;
  std::uint64_t commitlimit = 0;
  std::uint64_t committedas = 0;
  std::uint64_t hightotal = 0;
  std::uint64_t highfree = 0;
  std::uint64_t lowtotal = 0;
  std::uint64_t lowfree = 0;
  std::uint64_t swaptotal = 0;
  std::uint64_t swapfree = 0;
  std::uint64_t mapped = 0;
  std::uint64_t vmalloctotal = 0;
  std::uint64_t vmallocused = 0;
  std::uint64_t vmallocchunk = 0;
  std::uint64_t hugepagestotal = 0;
  std::uint64_t hugepagesfree = 0;
  std::uint64_t hugepagesize = 0;
};

// Reads HOST_PROC/meminfo (and zoneinfo when MemAvailable is missing).
Result<VirtualMemoryRecord> VirtualMemory();

// The text of "zoneinfo", or nullopt when it cannot be read.
using ZoneinfoReader = std::function<std::optional<std::string>()>;

// The record from the text of "meminfo". "zoneinfo" is asked for only when the kernel gives
// no MemAvailable; `page_size` converts its watermarks to bytes.
Result<VirtualMemoryRecord> VirtualMemoryFrom(std::string_view meminfo,
                                              const ZoneinfoReader& read_zoneinfo,
                                              std::uint64_t page_size);

}  // namespace orvane::sysinfo
