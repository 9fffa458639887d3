#include "stat/stat.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "stat/figures.h"
#include "stat/records.h"
#include "sysinfo/cpu_times.h"
#include "sysinfo/host.h"
#include "sysinfo/memory.h"
#include "sysinfo/net_counters.h"
#include "sysinfo/swap.h"

namespace orvane::collector {
namespace {

// Reported as "walled"; nothing in this version sets it.
std::atomic<bool> walled{false};

constexpr std::chrono::milliseconds kSamplingInterval{500};

}  // namespace

Result<json::Map> GetStat() {
  // The deadline runs from the start of the call on the monotonic clock, so clock changes and
  // slow first samples do not stretch the answer.
  auto deadline = std::chrono::steady_clock::now() + kSamplingInterval;
  json::Map doc;
  doc.emplace("walled", walled.load());

  auto cpu_first = sysinfo::PerCpuTimes();
  auto net_first = sysinfo::InterfaceCounters();
  if (!net_first) return net_first.error();
  std::this_thread::sleep_until(deadline);
  auto cpu_second = sysinfo::PerCpuTimes();
  auto net_second = sysinfo::InterfaceCounters();
  if (!net_second) return net_second.error();

  auto memory = sysinfo::VirtualMemory();
  if (!memory) return memory.error();
  auto swap = sysinfo::SwapMemory();
  if (!swap) return swap.error();
  json::Map mem;
  mem.emplace("virtual", ToJson(*memory));
  mem.emplace("swap", ToJson(*swap));
  doc.emplace("mem", std::move(mem));

  doc.emplace("cpu", CpuFigures(cpu_first, cpu_second));
  doc.emplace("net", NetFigures(*net_first, *net_second));

  auto host = sysinfo::HostInfo();
  if (!host) return host.error();
  doc.emplace("host", ToJson(*host));

  getDiskData(doc);
  getAllPartitionsData(doc);
  return doc;
}

}  // namespace orvane::collector
