// The hot pure functions of a snapshot, on realistic inputs, so that regressions show.
#include <benchmark/benchmark.h>

#include <string>

#include "json/writer.h"
#include "stat/figures.h"
#include "stat/records.h"
#include "sysinfo/cpu_times.h"
#include "sysinfo/meminfo.h"
#include "sysinfo/net_counters.h"
#include "sysinfo/partitions.h"
#include "sysinfo/text_file.h"

namespace orvane {
namespace {

// Reads a file below the ORVANE_FIXTURES directory; a failed read yields an empty string, so the
// benchmark then runs on empty input instead of stopping.
std::string Fixture(const std::string& rest) {
  auto text = sysinfo::ReadTextFile(std::string(ORVANE_FIXTURES) + "/" + rest);
  return text ? *text : std::string();
}

// A 16-CPU stat file, as on a mid-sized server.
std::string StatText() {
  // The aggregate line comes first, then one line for each of the 16 CPUs, all with the same
  // counters.
  std::string text = "cpu  9 9 9 9 9 9 9 9 9 9\n";
  for (int i = 0; i < 16; ++i) {
    text += "cpu" + std::to_string(i) + " 4705 356 584 3699176 23060 0 277 0 0 0\n";
  }
  // The trailing intr and btime lines are non-CPU lines that the parser has to pass over.
  return text + "intr 114930548 113199788 3 0 5 263 0 4 [...]\nbtime 1700000000\n";
}

// Loopback, two physical interfaces and a few container veths.
std::string NetDevText() {
  std::string text = Fixture("e2e/proc/net/dev");
  // Eight veth lines are appended, each with the 16 counter fields of the /proc/net/dev layout.
  for (int i = 0; i < 8; ++i) {
    text += " veth" + std::to_string(i) + ": 1234567 8901 0 0 0 0 0 0 7654321 1098 0 0 0 0 0 0\n";
  }
  return text;
}

// Eight mountinfo lines repeated four times give 32 entries; the last mount point holds the escape
// \040, so the unescaping path runs too.
std::string MountinfoText() {
  std::string text;
  const char* lines[] = {
      "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw,errors=remount-ro",
      "23 22 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw",
      "24 22 0:22 / /sys rw,nosuid,nodev,noexec,relatime shared:7 - sysfs sysfs rw",
      "25 22 0:5 / /dev rw,nosuid,relatime shared:2 - devtmpfs udev rw,size=8131244k",
      "26 25 0:23 / /dev/pts rw,nosuid,noexec,relatime shared:3 - devpts devpts rw,gid=5",
      "27 22 0:24 / /run rw,nosuid,nodev,noexec,relatime shared:5 - tmpfs tmpfs rw,size=1631140k",
      "28 22 8:1 / /boot/efi rw,relatime shared:29 - vfat /dev/sda1 rw,fmask=0077",
      "29 22 8:3 / /home\\040dir rw,relatime shared:30 - ext4 /dev/sda3 rw",
  };
  for (int copy = 0; copy < 4; ++copy) {
    for (const char* line : lines) text += std::string(line) + "\n";
  }
  return text;
}

void BM_ParseProcStat(benchmark::State& state) {
  // The input is built once outside the timed loop, and DoNotOptimize keeps each result alive so
  // the parse is not optimized away.
  std::string text = StatText();
  for (auto _ : state) benchmark::DoNotOptimize(sysinfo::ParseCpuTimes(text));
}
BENCHMARK(BM_ParseProcStat);

void BM_ParseNetDev(benchmark::State& state) {
  std::string text = NetDevText();
  for (auto _ : state) benchmark::DoNotOptimize(sysinfo::ParseNetDev(text));
}
BENCHMARK(BM_ParseNetDev);

void BM_ParseMeminfo(benchmark::State& state) {
  std::string text = Fixture("memory/with-available/meminfo");
  // Falls back to the e2e fixture when the first fixture is missing or empty.
  if (text.empty()) text = Fixture("e2e/proc/meminfo");
  for (auto _ : state) benchmark::DoNotOptimize(sysinfo::ParseMeminfo(text));
}
BENCHMARK(BM_ParseMeminfo);

void BM_ParseMountinfo(benchmark::State& state) {
  std::string text = MountinfoText();
  for (auto _ : state) benchmark::DoNotOptimize(sysinfo::ParseMountinfo(text, "mountinfo"));
}
BENCHMARK(BM_ParseMountinfo);

// A full status document: every record and the CPU and network figures.
json::Map StatusDocument() {
  auto cpus = sysinfo::ParseCpuTimes(StatText());
  // For each CPU the later sample adds 1 to user and 3 to idle, so CpuFigures sees a delta of 4
  // ticks, one of them user.
  auto later = cpus;
  for (auto& cpu : later) {
    cpu.user += 1;
    cpu.idle += 3;
  }
  auto nics = *sysinfo::ParseNetDev(NetDevText());
  json::Map doc;
  doc.emplace("walled", false);
  doc.emplace("cpu", collector::CpuFigures(cpus, later));
  // The same interface counters are passed as both samples, so every network delta is zero.
  doc.emplace("net", collector::NetFigures(nics, nics));
  json::Map mem;
  sysinfo::VirtualMemoryRecord memory;
  // A total of 1 << 34 bytes (16 GiB), with a percentage carrying many decimals so that number
  // formatting is exercised.
  memory.total = std::uint64_t{1} << 34;
  memory.usedPercent = 12.345678;
  mem.emplace("virtual", collector::ToJson(memory));
  mem.emplace("swap", collector::ToJson(sysinfo::SwapMemoryRecord{}));
  doc.emplace("mem", std::move(mem));
  sysinfo::HostInfoRecord host;
  host.hostname = "bench-host";
  host.platform = "debian";
  host.kernelVersion = "6.1.0-13-amd64";
  doc.emplace("host", collector::ToJson(host));
  json::Array disks;
  // Six disk entries, each with a total of 1 << 40 bytes and used and free of 1 << 39 each.
  for (int i = 0; i < 6; ++i) {
    json::Map disk{{"device", "/dev/sda" + std::to_string(i)},
                   {"mount", "/mnt/" + std::to_string(i)},
                   {"fstype", "ext4"},
                   {"total", std::uint64_t{1} << 40},
                   {"used", std::uint64_t{1} << 39},
                   {"free", std::uint64_t{1} << 39},
                   {"percent", 50.123456789}};
    disks.emplace_back(std::move(disk));
  }
  doc.emplace("disks", std::move(disks));
  return doc;
}

void BM_WriteStatusDocument(benchmark::State& state) {
  // The envelope matches the one resp builds and is made once, so only json::Write is timed.
  json::Map envelope{{"success", true}, {"data", StatusDocument()}};
  for (auto _ : state) benchmark::DoNotOptimize(json::Write(envelope));
}
BENCHMARK(BM_WriteStatusDocument);

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();
