/*
 * Reads per-CPU cumulative times from the kernel's stat text and converts tick counts to seconds.
 * PerCpuTimes supplies the text through HostProc, and ParseCpuTimes walks the lines after the
 * first, handing each to ParseCpuLine.
 */
#include "sysinfo/cpu_times.h"

#include "sysinfo/host_paths.h"
#include "sysinfo/numbers.h"
#include "sysinfo/text_file.h"

namespace orvane::sysinfo {
namespace {

// A fixed divisor: counters are taken to be hundredths of a second, and the system is not asked
// for its tick rate.
constexpr double kTicksPerSecond = 100.0;

bool ParseCpuLine(std::string_view line, CpuTimes& times) {
  std::vector<std::string_view> fields = SplitFields(line);
  // Name and the seven columns from user to softirq; later columns are optional.
  if (fields.size() < 8) return false;
  double* columns[] = {&times.user, &times.nice,    &times.system, &times.idle,  &times.iowait,
                       &times.irq,  &times.softirq, &times.steal,  &times.guest, &times.guestNice};
  times.cpu = std::string(fields[0]);
  // Stops at whichever runs out first. A line with only the seven required columns leaves steal,
  // guest and guestNice at zero, and columns past the tenth are ignored.
  for (size_t i = 0; i < std::size(columns) && i + 1 < fields.size(); ++i) {
    auto value = ParseDouble(fields[i + 1]);
    if (!value) return false;
    *columns[i] = *value / kTicksPerSecond;
  }
  return true;
}

}  // namespace

std::vector<CpuTimes> ParseCpuTimes(std::string_view stat_text) {
  std::vector<CpuTimes> cpus;
  std::vector<std::string_view> lines = CompleteLines(stat_text);
  // The first line is skipped as the all-CPU line. The loop ends at the first line not starting
  // with cpu, and a line that fails to parse is dropped without ending the list.
  for (size_t i = 1; i < lines.size() && lines[i].starts_with("cpu"); ++i) {
    CpuTimes times;
    if (ParseCpuLine(lines[i], times)) cpus.push_back(std::move(times));
  }
  return cpus;
}

std::vector<CpuTimes> PerCpuTimes() {
  auto text = ReadTextFile(HostProc("stat"));
  if (!text) return {};
  return ParseCpuTimes(*text);
}

}  // namespace orvane::sysinfo
