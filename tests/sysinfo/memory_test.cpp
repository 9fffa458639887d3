/*
 * Tests VirtualMemoryFrom, which turns meminfo text into a memory record. Zoneinfo readers and a
 * page size of 4096 are passed in, so the results are fixed. VirtualMemory is also run against
 * fixture directories and the live machine through HOST_PROC. The cases cover the mapping of
 * fields, the value parse errors, the derivation of used memory and its percentage, and the three
 * sources of available memory. Those sources are the MemAvailable line, free plus cached, or an
 * estimate from zone low watermarks.
 */
#include "sysinfo/memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>

#include "support/test_support.h"

namespace orvane::sysinfo {
namespace {

using orvane::testing::FixturePath;
using orvane::testing::ScopedEnv;

// meminfo amounts are in kB, so the expectations scale them by 1024.
constexpr std::uint64_t kKiB = 1024;
// The page size passed in, which turns zoneinfo watermark page counts into bytes.
constexpr std::uint64_t kPage = 4096;

// Stands for a zoneinfo file that could not be read.
ZoneinfoReader NoZoneinfo() {
  return []() -> std::optional<std::string> { return std::nullopt; };
}

// A reader that fails the test when the estimate is not supposed to need zoneinfo.
ZoneinfoReader UnexpectedZoneinfo() {
  return []() -> std::optional<std::string> {
    ADD_FAILURE() << "zoneinfo read";
    return std::nullopt;
  };
}

// Serves fixed zoneinfo text.
ZoneinfoReader Zoneinfo(std::string text) {
  return [text]() -> std::optional<std::string> { return text; };
}

TEST(VirtualMemoryFromTest, FillsFieldsFromMeminfoLines) {
  // Unknown keys are skipped without parsing, so "Bogus" and "Time" cause no error; with
  // MemAvailable present, zoneinfo must never be read.
  auto record = VirtualMemoryFrom(
      "MemTotal:       1000000 kB\n"
      "MemFree:         200000 kB\n"
      "MemAvailable:    600000 kB\n"
      "Buffers:          50000 kB\n"
      "Cached:            1000 kB\n"
      "SReclaimable:       200 kB\n"
      "Shmem:             3000 kB\n"
      "Committed_AS:      4000 kB\n"
      "HugePages_Total:     16\n"
      "HugePages_Free:       8\n"
      "Hugepagesize:      2048 kB\n"
      "Bogus:           notanumber\n"
      "Time: 12:30\n",
      UnexpectedZoneinfo(), kPage);
  ASSERT_TRUE(record) << record.error().message;
  EXPECT_EQ(record->total, 1000000 * kKiB);
  EXPECT_EQ(record->free, 200000 * kKiB);
  EXPECT_EQ(record->available, 600000 * kKiB);
  // Cached includes SReclaimable: 1000 + 200 = 1200 kB.
  EXPECT_EQ(record->cached, 1200 * kKiB);
  EXPECT_EQ(record->sreclaimable, 200 * kKiB);
  EXPECT_EQ(record->shared, 3000 * kKiB);
  EXPECT_EQ(record->committedas, 4000 * kKiB);
  EXPECT_EQ(record->hugepagestotal, 16u);
  EXPECT_EQ(record->hugepagesfree, 8u);
  EXPECT_EQ(record->hugepagesize, 2048 * kKiB);
  // used = total - free - buffers - cached = 1000000 - 200000 - 50000 - 1200 = 748800 kB.
  EXPECT_EQ(record->used, (1000000 - 200000 - 50000 - 1200) * kKiB);
  EXPECT_DOUBLE_EQ(record->usedPercent, 748800.0 / 1000000.0 * 100);
  EXPECT_EQ(record->wired, 0u);
  EXPECT_EQ(record->laundry, 0u);
}

TEST(VirtualMemoryFromTest, RepeatedKeyKeepsLastValueAndUnfinishedLineIsIgnored) {
  // The last line has no line feed, so MemFree is never read and stays 0.
  auto record =
      VirtualMemoryFrom("MemTotal: 10 kB\nMemTotal: 20 kB\nMemFree: 5 kB", NoZoneinfo(), kPage);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->total, 20 * kKiB);
  EXPECT_EQ(record->free, 0u);
}

TEST(VirtualMemoryFromTest, ValueThatIsNotANumberFailsTheQuery) {
  struct Case {
    const char* meminfo;
    const char* error;
  };
  // Each listed key is a known field; a value that is not a plain unsigned number, or that
  // overflows 64 bits, fails the whole query with a message naming the value.
  const Case cases[] = {
      {"MemTotal: 100 kB\nMemFree: abc kB\n", "ParseUint: parsing \"abc\": invalid syntax"},
      {"MemFree: -5 kB\n", "ParseUint: parsing \"-5\": invalid syntax"},
      {"Unevictable: 1 2 kB\n", "ParseUint: parsing \"1 2\": invalid syntax"},
      {"Active(file): x\n", "ParseUint: parsing \"x\": invalid syntax"},
      {"HugePages_Total: 99999999999999999999\n",
       "ParseUint: parsing \"99999999999999999999\": value out of range"},
  };
  for (const auto& c : cases) {
    auto record = VirtualMemoryFrom(c.meminfo, NoZoneinfo(), kPage);
    ASSERT_FALSE(record) << c.meminfo;
    EXPECT_EQ(record.error().message, c.error);
  }
}

// Without MemAvailable and without the Active(file)/Inactive(file) lines, zoneinfo is not read;
// available = 100 + 50 + 10 = 160 kB.
TEST(VirtualMemoryFromTest, WithoutFileFiguresAvailableIsFreePlusCached) {
  auto record =
      VirtualMemoryFrom("MemTotal: 1000 kB\nMemFree: 100 kB\nCached: 50 kB\nSReclaimable: 10 kB\n",
                        UnexpectedZoneinfo(), kPage);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->available, 160 * kKiB);
}

constexpr char kNoAvailable[] =
    "MemTotal:  800000 kB\n"
    "MemFree:   100000 kB\n"
    "Cached:     30000 kB\n"
    "Active(file):   40000 kB\n"
    "Inactive(file): 20000 kB\n"
    "SReclaimable:   10000 kB\n";

TEST(VirtualMemoryFromTest, EstimatesAvailableFromZoneWatermarks) {
  // W = (25 + 999 + 0) pages; the odd lines carry no usable value.
  auto record = VirtualMemoryFrom(kNoAvailable,
                                  Zoneinfo("Node 0, zone DMA\n"
                                           "        low      25\n"
                                           "        low\n"
                                           "\n"
                                           "        lowx     nope\n"
                                           "        high     30\n"
                                           "        low      999\n"),
                                  kPage);
  ASSERT_TRUE(record);
  // The low watermarks summed over all zones: 25 + 999 = 1024 pages.
  std::uint64_t w = 1024 * kPage;
  std::uint64_t free = 100000 * kKiB;
  // p is the file-backed page cache, Active(file) + Inactive(file) = 40000 + 20000 kB.
  std::uint64_t p = 60000 * kKiB;
  std::uint64_t s = 10000 * kKiB;
  // Each term subtracts w in full here because w (4 MiB) is below free, p / 2 and s / 2.
  EXPECT_EQ(record->available, (free - w) + (p - w) + (s - w));
}

TEST(VirtualMemoryFromTest, EstimateTakesHalfWhenWatermarkIsLarger) {
  auto record = VirtualMemoryFrom(kNoAvailable, Zoneinfo("  low 30000\n"), kPage);
  ASSERT_TRUE(record);
  std::uint64_t w = 30000 * kPage;  // larger than free, p / 2 and s / 2
  ASSERT_GT(w, 100000 * kKiB);
  // The free term stops at zero, while the page-cache and reclaimable terms lose at most half:
  // 60000 / 2 = 30000 kB and 10000 / 2 = 5000 kB.
  EXPECT_EQ(record->available, 0 + 30000 * kKiB + 5000 * kKiB);
}

TEST(VirtualMemoryFromTest, UnreadableZoneinfoFallsBackToFreePlusCached) {
  auto record = VirtualMemoryFrom(kNoAvailable, NoZoneinfo(), kPage);
  ASSERT_TRUE(record);
  // Unreadable zoneinfo gives free + cached, where cached = 30000 + 10000 kB of SReclaimable.
  EXPECT_EQ(record->available, (100000 + 40000) * kKiB);
}

TEST(VirtualMemoryFromTest, UsedStopsAtZeroWhenTotalIsExceeded) {
  // total - free - buffers would be 100 - 90 - 20 = -10 kB, so used is clamped to 0 and the
  // percentage becomes 0.
  auto record =
      VirtualMemoryFrom("MemTotal: 100 kB\nMemFree: 90 kB\nBuffers: 20 kB\n", NoZoneinfo(), kPage);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->used, 0u);
  EXPECT_EQ(record->usedPercent, 0.0);
}

TEST(VirtualMemoryFromTest, WithoutMemTotalThePercentageIsNotFinite) {
  // With total 0 the percentage is 0 / 0, which is NaN.
  auto record = VirtualMemoryFrom("", NoZoneinfo(), kPage);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->total, 0u);
  EXPECT_TRUE(std::isnan(record->usedPercent));
}

TEST(VirtualMemoryTest, ReadsTheRelocatedProcDirectory) {
  ScopedEnv proc("HOST_PROC", FixturePath("memory/no-available"));
  auto record = VirtualMemory();
  ASSERT_TRUE(record) << record.error().message;
  // VirtualMemory uses the machine's real page size, so the fixture's 1024 watermark pages are
  // scaled by it here.
  std::uint64_t w = (25 + 999) * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  std::uint64_t free = 100000 * kKiB;
  EXPECT_EQ(record->total, 800000 * kKiB);
  EXPECT_EQ(record->available, (free - w) + (60000 * kKiB - w) + (10000 * kKiB - w));
  // The fixture's buffers and cached amounts (20000 and 40000 kB) are subtracted from total along
  // with free.
  EXPECT_EQ(record->used, (800000 - 100000 - 20000 - 40000) * kKiB);
  EXPECT_EQ(record->hugepagestotal, 16u);
}

// A missing meminfo file is not an error; every field stays zero.
TEST(VirtualMemoryTest, MissingMeminfoGivesZeros) {
  ScopedEnv proc("HOST_PROC", FixturePath("memory/absent"));
  auto record = VirtualMemory();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->total, 0u);
  EXPECT_EQ(record->available, 0u);
}

TEST(VirtualMemoryTest, MatchesThisMachine) {
  ScopedEnv proc("HOST_PROC", std::nullopt);
  // Reads only the first line of the real meminfo, which must be MemTotal.
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kb = 0;
  meminfo >> key >> kb;
  ASSERT_EQ(key, "MemTotal:");
  auto record = VirtualMemory();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->total, kb * kKiB);
  EXPECT_GT(record->available, 0u);
  EXPECT_LE(record->used, record->total);
}

}  // namespace
}  // namespace orvane::sysinfo
