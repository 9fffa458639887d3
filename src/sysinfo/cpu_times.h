#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane::sysinfo {

// One CPU's cumulative times in seconds (ticks ÷ 100).
struct CpuTimes {
  std::string cpu;
  double user = 0;
  double nice = 0;
  double system = 0;
  double idle = 0;
  double iowait = 0;
  double irq = 0;
  double softirq = 0;
  double steal = 0;
  double guest = 0;
  double guestNice = 0;
};

// The per-CPU lines of a stat file's text, in file order; never the all-CPU line.
std::vector<CpuTimes> ParseCpuTimes(std::string_view stat_text);

// HOST_PROC/stat; an unreadable file gives an empty list, never an error.
std::vector<CpuTimes> PerCpuTimes();

}  // namespace orvane::sysinfo
