/*
 * Builds swap figures from sysinfo(2) and paging counters from vmstat. SwapMemory fails only when
 * sysinfo fails; a missing or unreadable vmstat leaves the counters at zero.
 */
#include "sysinfo/swap.h"

#include <sys/sysinfo.h>

#include <cerrno>
#include <string>

#include "sysinfo/host_paths.h"
#include "sysinfo/numbers.h"
#include "sysinfo/text_file.h"
#include "util/sys_error.h"

namespace orvane::sysinfo {
namespace {

struct Counter {
  std::string_view name;
  std::uint64_t SwapMemoryRecord::*field;
};

// Each vmstat key is paired with the record field it fills, through a pointer to member.
constexpr Counter kCounters[] = {
    {"pswpin", &SwapMemoryRecord::sin},      {"pswpout", &SwapMemoryRecord::sout},
    {"pgpgin", &SwapMemoryRecord::pgin},     {"pgpgout", &SwapMemoryRecord::pgout},
    {"pgfault", &SwapMemoryRecord::pgfault}, {"pgmajfault", &SwapMemoryRecord::pgmajfault},
};

// The kernel counts these in pages; clients have always received them as 4 KiB pages,
// whatever the page size.
constexpr std::uint64_t kCounterUnit = 4096;

}  // namespace

SwapMemoryRecord SwapFromSysinfo(std::uint64_t total_swap, std::uint64_t free_swap,
                                 std::uint64_t unit) {
  SwapMemoryRecord record;
  // sysinfo counts in units of mem_unit bytes: 1000 units of 4096 bytes give 4096000 bytes.
  record.total = total_swap * unit;
  record.free = free_swap * unit;
  record.used = record.total - record.free;
  // Zero swap leaves usedPercent at 0 instead of dividing by zero.
  if (record.total != 0) {
    record.usedPercent = static_cast<double>(record.used) / static_cast<double>(record.total) * 100;
  }
  return record;
}

void ApplyVmstat(SwapMemoryRecord& record, std::string_view vmstat) {
  for (std::string_view line : CompleteLines(vmstat)) {
    auto fields = SplitFields(line);
    if (fields.size() < 2) continue;
    for (const auto& counter : kCounters) {
      if (fields[0] != counter.name) continue;
      auto number = ParseUint64(fields[1]);
      // Every line is checked against every counter, so a repeated key keeps its last value that
      // parses; pswpin 10 becomes 40960.
      if (number) record.*counter.field = *number * kCounterUnit;
    }
  }
}

Result<SwapMemoryRecord> SwapMemory() {
  struct sysinfo info;
  if (::sysinfo(&info) != 0) return Error{ErrnoText(errno)};
  SwapMemoryRecord record = SwapFromSysinfo(info.totalswap, info.freeswap, info.mem_unit);
  if (auto vmstat = ReadTextFile(HostProc("vmstat"))) ApplyVmstat(record, *vmstat);
  return record;
}

}  // namespace orvane::sysinfo
