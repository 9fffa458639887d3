/*
 * Builds a VirtualMemoryRecord from meminfo text. ParseMeminfo supplies the raw fields; available
 * is then estimated when the kernel omits it, and used and usedPercent are derived. The zoneinfo
 * text is fetched through a callback only on that estimate path, so VirtualMemory reads the second
 * file only when it is needed, and tests can pass fixed text. Every subtraction here saturates at
 * zero.
 */
#include "sysinfo/memory.h"

#include <unistd.h>

#include <algorithm>

#include "sysinfo/file_probe.h"
#include "sysinfo/host_paths.h"
#include "sysinfo/meminfo.h"
#include "sysinfo/text_file.h"
#include "sysinfo/zoneinfo.h"

namespace orvane::sysinfo {
namespace {

// Virtualised hosts can report more free, buffered and cached memory than the total; a
// wrapped difference would read as about 1.8e19 bytes.
std::uint64_t SaturatingSub(std::uint64_t a, std::uint64_t b) {
  return a > b ? a - b : 0;
}

// Half of bytes, but no more than cap: bytes 600 with cap 200 gives min(300, 200) = 200.
std::uint64_t HalfCappedAt(std::uint64_t bytes, std::uint64_t cap) {
  return static_cast<std::uint64_t>(
      std::min(static_cast<double>(bytes / 2), static_cast<double>(cap)));
}

// The kernel's own estimate (as used for MemAvailable) for kernels that do not publish it.
std::uint64_t EstimateAvailable(const MeminfoValues& values, const ZoneinfoReader& read_zoneinfo,
                                std::uint64_t page_size) {
  const VirtualMemoryRecord& record = values.record;
  std::uint64_t fallback = record.free + record.cached;
  // Without both file LRU counts and the reclaimable slab figure, or without readable zoneinfo,
  // the estimate falls back to free plus cached.
  if (!values.active_file || !values.inactive_file || !values.has_sreclaimable) return fallback;
  auto zoneinfo = read_zoneinfo();
  if (!zoneinfo) return fallback;
  std::uint64_t watermark = ZoneLowWatermarkPages(*zoneinfo) * page_size;
  std::uint64_t page_cache = *values.active_file + *values.inactive_file;
  std::uint64_t reclaimable = record.sreclaimable;
  // Free memory above the low watermark, plus the page cache and reclaimable slab less what must
  // stay resident. Example: free 1000, watermark 200, page cache 600 and reclaimable 100 give 800
  // + (600 - 200) + (100 - 50) = 1250.
  return SaturatingSub(record.free, watermark) +
         (page_cache - HalfCappedAt(page_cache, watermark)) +
         (reclaimable - HalfCappedAt(reclaimable, watermark));
}

}  // namespace

Result<VirtualMemoryRecord> VirtualMemoryFrom(std::string_view meminfo,
                                              const ZoneinfoReader& read_zoneinfo,
                                              std::uint64_t page_size) {
  auto values = ParseMeminfo(meminfo);
  if (!values) return values.error();
  VirtualMemoryRecord record = values->record;
  if (!values->has_available) {
    record.available = EstimateAvailable(*values, read_zoneinfo, page_size);
  }
  // total minus free, buffers and cached, each step clamped at zero: 8000 - 1000 - 500 - 2000 =
  // 4500, so usedPercent is 56.25.
  record.used = SaturatingSub(
      SaturatingSub(SaturatingSub(record.total, record.free), record.buffers), record.cached);
  record.usedPercent = static_cast<double>(record.used) / static_cast<double>(record.total) * 100;
  return record;
}

Result<VirtualMemoryRecord> VirtualMemory() {
  auto meminfo = ReadTextFile(HostProc("meminfo"));
  auto read_zoneinfo = [] { return TextIfReadable(HostProc("zoneinfo")); };
  // A failed meminfo read is not returned here; empty text is passed on, and ParseMeminfo decides
  // the result.
  return VirtualMemoryFrom(meminfo ? *meminfo : std::string(), read_zoneinfo,
                           static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)));
}

}  // namespace orvane::sysinfo
