/*
 * Works out when the system booted, in Unix seconds, from either the kernel's stat text or its
 * uptime text. BootTime picks the source by virtualization, reads the file through HostProc and
 * hands the text to one of two parsers. The parsers take text rather than paths.
 */
#include "sysinfo/boot_time.h"

#include <chrono>
#include <cmath>

#include "sysinfo/host_paths.h"
#include "sysinfo/numbers.h"
#include "sysinfo/text_file.h"

namespace orvane::sysinfo {
namespace {

std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Only the first line starting with btime counts, and it must have exactly two blank-separated
// fields. For example, "btime 1700000000" gives 1700000000.
Result<std::int64_t> BootTimeFromStat(std::string_view stat_text) {
  for (std::string_view line : CompleteLines(stat_text)) {
    if (!line.starts_with("btime")) continue;
    auto fields = SplitFields(line);
    if (fields.size() != 2) return Error{"wrong btime format"};
    return ParseInt64(fields[1]);
  }
  return Error{"could not find btime"};
}

// The text must hold exactly one complete line. With "12345.67 54321.00" and now 1700000000, the
// cast drops the fraction and the result is 1699987655.
Result<std::int64_t> BootTimeFromUptime(std::string_view uptime_text, std::int64_t now) {
  auto lines = CompleteLines(uptime_text);
  if (lines.size() != 1) return Error{"wrong uptime format"};
  auto fields = SplitFields(lines[0]);
  if (fields.empty()) return Error{"wrong uptime format"};
  auto uptime = ParseDouble(fields[0]);
  if (!uptime) return uptime.error();
  // Beyond this range (or NaN) the figure is no uptime at all, and would not convert.
  if (!(std::fabs(*uptime) < 9.2e18)) return Error{"wrong uptime format"};
  return now - static_cast<std::int64_t>(*uptime);
}

Result<std::uint64_t> BootTime(const Virtualization& virtualization) {
  // Only an lxc or docker system in the guest role reads uptime. Any other system, or the host
  // role, reads stat.
  bool container = virtualization.role == "guest" &&
                   (virtualization.system == "lxc" || virtualization.system == "docker");
  auto text = ReadTextFile(HostProc(container ? "uptime" : "stat"));
  if (!text) return text.error();
  auto boot_time = container ? BootTimeFromUptime(*text, NowSeconds()) : BootTimeFromStat(*text);
  if (!boot_time) return boot_time.error();
  return static_cast<std::uint64_t>(*boot_time);
}

}  // namespace orvane::sysinfo
