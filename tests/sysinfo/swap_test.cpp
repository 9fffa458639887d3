/*
 * Tests swap statistics. SwapFromSysinfo scales sysinfo counts by the memory unit. ApplyVmstat
 * copies paging counters from vmstat text. SwapMemory reads vmstat from a HOST_PROC directory.
 */
#include "sysinfo/swap.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace orvane::sysinfo {
namespace {

using orvane::testing::ScopedEnv;
using orvane::testing::TempDir;

TEST(SwapFromSysinfoTest, HostWithoutSwapHasZeros) {
  // With no swap the percentage is 0, not the 0 / 0 NaN that VirtualMemoryFrom gives.
  SwapMemoryRecord record = SwapFromSysinfo(0, 0, 1);
  EXPECT_EQ(record.total, 0u);
  EXPECT_EQ(record.used, 0u);
  EXPECT_EQ(record.free, 0u);
  EXPECT_EQ(record.usedPercent, 0.0);
}

TEST(SwapFromSysinfoTest, ScalesByMemoryUnit) {
  // 1000 and 250 units of 4096 bytes: used = 750 units = 3072000 bytes, which is 75% of total.
  SwapMemoryRecord record = SwapFromSysinfo(1000, 250, 4096);
  EXPECT_EQ(record.total, 4096000u);
  EXPECT_EQ(record.free, 1024000u);
  EXPECT_EQ(record.used, 3072000u);
  EXPECT_DOUBLE_EQ(record.usedPercent, 75.0);
}

TEST(ApplyVmstatTest, CountersAreMultipliedBy4096) {
  SwapMemoryRecord record;
  record.pgfault = 7;
  // pgfault is preset to 7 to show that a bad value leaves the field untouched. Lines with no
  // value or a non-numeric one are skipped, and so is the unfinished last line. Spaces around a
  // value are tolerated.
  ApplyVmstat(record,
              "nr_free_pages 1000\n"
              "pswpin 10\n"
              "pswpout 11\n"
              "pgpgin 12\n"
              "pgpgout\n"
              "pgmajfault   14  \n"
              "pgfault x\n"
              "pgpgout 13");  // no line feed: not a line
  EXPECT_EQ(record.sin, 10u * 4096);
  EXPECT_EQ(record.sout, 11u * 4096);
  EXPECT_EQ(record.pgin, 12u * 4096);
  EXPECT_EQ(record.pgout, 0u);
  EXPECT_EQ(record.pgfault, 7u);
  EXPECT_EQ(record.pgmajfault, 14u * 4096);
}

TEST(SwapMemoryTest, ReadsVmstatOfTheRelocatedProcDirectory) {
  TempDir proc;
  proc.Write("vmstat", "pswpin 10\npgmajfault 3\n");
  ScopedEnv env("HOST_PROC", proc.path());
  auto record = SwapMemory();
  ASSERT_TRUE(record) << record.error().message;
  EXPECT_EQ(record->sin, 40960u);
  EXPECT_EQ(record->pgmajfault, 3u * 4096);
  // total and free come from the running machine, so only their relation is checked.
  EXPECT_EQ(record->used, record->total - record->free);
}

// A missing vmstat is not an error and leaves every counter at zero.
TEST(SwapMemoryTest, MissingVmstatLeavesCountersAtZero) {
  TempDir proc;
  ScopedEnv env("HOST_PROC", proc.path());
  auto record = SwapMemory();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->sin, 0u);
  EXPECT_EQ(record->pgfault, 0u);
}

}  // namespace
}  // namespace orvane::sysinfo
