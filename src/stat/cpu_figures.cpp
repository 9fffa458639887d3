/*
 * Turns two samples of per-CPU time counters into busy fractions: for each CPU, and for all CPUs
 * together, one minus the idle share of the time that passed between the samples.
 */
#include <string>

#include "stat/figures.h"
#include "util/fault.h"

namespace orvane::collector {
namespace {

double Total(const sysinfo::CpuTimes& t) {
  // Sums all eight fields, so time in iowait, irq and steal counts as busy. If idle grew by 50 out
  // of 200, the CPU is 0.75 busy.
  return ((((((t.user + t.system) + t.nice) + t.iowait) + t.irq) + t.softirq) + t.steal) + t.idle;
}

}  // namespace

json::Map CpuFigures(const std::vector<sysinfo::CpuTimes>& first,
                     const std::vector<sysinfo::CpuTimes>& second) {
  json::Array single;
  single.reserve(first.size());
  double idle_sum = 0.0;
  double total_sum = 0.0;
  for (size_t i = 0; i < first.size(); ++i) {
    // The length check runs before second[i] is read, and it raises a Fault instead.
    if (i >= second.size()) {
      throw Fault("runtime error: index out of range [" + std::to_string(i) + "] with length " +
                  std::to_string(second.size()));
    }
    double idle = second[i].idle - first[i].idle;
    double total = Total(second[i]) - Total(first[i]);
    single.emplace_back(1.0 - idle / total);
    idle_sum += idle;
    total_sum += total;
  }
  json::Map cpu;
  // The overall figure comes from summed differences rather than an average of per-CPU fractions,
  // so CPUs with more elapsed time weigh more.
  cpu.emplace("multi", 1.0 - idle_sum / total_sum);
  cpu.emplace("single", std::move(single));
  return cpu;
}

}  // namespace orvane::collector
