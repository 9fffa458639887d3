/*
 * Tests UsageFromStats, which turns statfs-like block and inode counts into bytes and percentages,
 * and DiskUsage on the live filesystem.
 */
#include "sysinfo/disk_usage.h"

#include <gtest/gtest.h>

namespace orvane::sysinfo {
namespace {

TEST(UsageFromStats, ComputesBytesAndPercentages) {
  struct Case {
    const char* name;
    FilesystemStats stats;
    std::uint64_t total, free, used;
    double used_percent;
    std::uint64_t inodes_used;
    double inodes_used_percent;
  };
  // Stats are block size, blocks, free blocks, blocks free to users, inodes and free inodes. In
  // the first case: total 100*4096 = 409600, free 30*4096 = 122880, used 60*4096 = 245760, and
  // inodes used 1000-250 = 750, or 75%.
  const Case cases[] = {
      // 100 blocks, 40 free of which 10 are kept for root: used 60, free 30, 60/(60+30).
      {"reserved blocks count neither way",
       {4096, 100, 40, 30, 1000, 250},
       409600,
       122880,
       245760,
       60.0 / 90.0 * 100,
       750,
       75},
      {"more free inodes than inodes leaves use at zero",
       {1024, 100, 40, 30, 10, 20},
       102400,
       30720,
       0,
       0,
       0,
       0},
      {"nothing used or free", {4096, 100, 100, 0, 0, 0}, 409600, 0, 0, 0, 0, 0},
      {"no blocks", {4096, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    UsageRecord usage = UsageFromStats("/data", c.stats);
    EXPECT_EQ(usage.path, "/data") << c.name;
    EXPECT_EQ(usage.total, c.total) << c.name;
    EXPECT_EQ(usage.free, c.free) << c.name;
    EXPECT_EQ(usage.used, c.used) << c.name;
    EXPECT_DOUBLE_EQ(usage.usedPercent, c.used_percent) << c.name;
    EXPECT_EQ(usage.inodesTotal, c.stats.files) << c.name;
    EXPECT_EQ(usage.inodesFree, c.stats.ffree) << c.name;
    EXPECT_EQ(usage.inodesUsed, c.inodes_used) << c.name;
    EXPECT_DOUBLE_EQ(usage.inodesUsedPercent, c.inodes_used_percent) << c.name;
  }
}

TEST(DiskUsage, QueriesTheFilesystemOfAPath) {
  auto root = DiskUsage("/");
  ASSERT_TRUE(root) << root.error().message;
  EXPECT_GT(root->total, 0u);
  EXPECT_LE(root->used + root->free, root->total);

  auto proc = DiskUsage("/proc");
  ASSERT_TRUE(proc) << proc.error().message;
  // /proc reports no blocks, so its total is 0.
  EXPECT_EQ(proc->total, 0u);

  auto missing = DiskUsage("/nonexistent/orvane");
  ASSERT_FALSE(missing);
  // The message is the bare system error, with no path.
  EXPECT_EQ(missing.error().message, "no such file or directory");
}

}  // namespace
}  // namespace orvane::sysinfo
