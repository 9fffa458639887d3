/*
 * Tests how mount tables are parsed. DecodeMountPoint decodes escapes in mount points.
 * ParseMountinfo reads the fields of each line and resolves device names through links under
 * HOST_DEV and HOST_SYS. ParseMounts handles the four-field format. Partitions reads 1/mountinfo
 * under HOST_PROC and falls back to 1/mounts. Rows reduces the records to four strings each, so a
 * whole result is checked in one comparison.
 */
#include "sysinfo/partitions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace orvane::sysinfo {
namespace {

namespace fs = std::filesystem;
using orvane::testing::FixturePath;
using orvane::testing::ScopedEnv;
using orvane::testing::TempDir;

using Row = std::vector<std::string>;

// Keeps device, mount point, filesystem type and options in that order and drops any other fields.
std::vector<Row> Rows(const std::vector<PartitionRecord>& partitions) {
  std::vector<Row> rows;
  for (const auto& p : partitions) rows.push_back({p.device, p.mountpoint, p.fstype, p.opts});
  return rows;
}

TEST(DecodeMountPoint, DecodesEscapesAndKeepsFieldsThatAreNoLiteral) {
  struct Case {
    std::string field;
    std::string decoded;
  };
  const Case cases[] = {
      {"/mnt/data", "/mnt/data"},
      {"/mnt/my\\040disk", "/mnt/my disk"},
      {"/a\\011b\\012c\\134d", "/a\tb\nc\\d"},
      {"/x\\101\\x42\\u00e9", "/xAB\u00e9"},
      {"/caf\u00e9", "/caf\u00e9"},
      {"/bad\xff", "/bad\ufffd"},
      // Not valid inside a double-quoted literal: kept as found.
      {"/a\"b", "/a\"b"},
      {"/a\\q", "/a\\q"},
      {"/a\\'", "/a\\'"},
      {"/end\\", "/end\\"},
      {"/a\\04", "/a\\04"},
      {"/a\\400", "/a\\400"},
      {"/a\\ud800", "/a\\ud800"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeMountPoint(c.field), c.decoded) << c.field;
}

TEST(ParseMountinfo, ReadsTheFieldsOfCompleteLongEnoughLines) {
  // Two lines are dropped because they lack fields: /short has no options before the separator,
  // and /nosource has no source after ext4. The unfinished last line is also dropped. Runs of
  // spaces and tabs separate fields, the optional shared:1 is skipped, and options are the ones
  // before the separator.
  const std::string text =
      "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw,discard\n"
      "40 28 0:40 / /mnt/my\\040disk rw - vfat /dev/sdb1 rw\n"
      "41 28 0:41 /\t/mnt/tabs  rw,nosuid   - \t nfs server:/export rw\n"
      "42 28 0:42 / /short - ext4 /dev/sdc rw\n"
      "43 28 0:43 / /nosource rw - ext4\n"
      "44 28 0:44 / /unfinished rw - ext4 /dev/sdd rw";
  auto partitions = ParseMountinfo(text, "/proc/1/mountinfo");
  ASSERT_TRUE(partitions) << partitions.error().message;
  EXPECT_EQ(Rows(*partitions), (std::vector<Row>{
                                   {"/dev/vda", "/", "ext4", "rw,relatime"},
                                   {"/dev/sdb1", "/mnt/my disk", "vfat", "rw"},
                                   {"server:/export", "/mnt/tabs", "nfs", "rw,nosuid"},
                               }));
}

TEST(ParseMountinfo, FailsOnALineWithoutExactlyOneSeparator) {
  // One line with no separator, or with two, fails the whole parse; the message ends with the line
  // and one space.
  for (std::string line :
       {"29 28 0:40 / /mnt rw ext4 /dev/vdb rw", "29 28 0:40 / /mnt rw - ext4 - /dev/vdb rw"}) {
    auto partitions =
        ParseMountinfo("28 1 254:0 / / rw - ext4 /dev/vda rw\n" + line + "\n", "/p/1/mountinfo");
    ASSERT_FALSE(partitions) << line;
    EXPECT_EQ(partitions.error().message,
              "found invalid mountinfo line in file /p/1/mountinfo: " + line + " ");
  }
}

// A /dev/mapper name is resolved to the canonical target of the same-named link under HOST_DEV; a
// missing link keeps the name as written.
TEST(ParseMountinfo, ResolvesMapperDevicesUnderHostDev) {
  TempDir dev;
  dev.Write("dm-0", "");
  fs::create_directories(dev.path() + "/mapper");
  fs::create_symlink("../dm-0", dev.path() + "/mapper/vg-root");
  ScopedEnv host_dev("HOST_DEV", dev.path());

  auto partitions = ParseMountinfo(
      "28 1 253:0 / / rw - ext4 /dev/mapper/vg-root rw\n"
      "29 28 253:1 / /home rw - ext4 /dev/mapper/vg-gone rw\n",
      "mountinfo");
  ASSERT_TRUE(partitions) << partitions.error().message;
  ASSERT_EQ(partitions->size(), 2u);
  EXPECT_EQ((*partitions)[0].device, fs::canonical(dev.path() + "/dm-0").string());
  EXPECT_EQ((*partitions)[1].device, "/dev/mapper/vg-gone");
}

// /dev/root is renamed from the last part of the HOST_SYS/dev/block/<major:minor> link target, so
// 179:2 gives /dev/mmcblk0p2; a missing link fails the parse.
TEST(ParseMountinfo, NamesTheRootDeviceByItsBlockLink) {
  TempDir sys;
  fs::create_directories(sys.path() + "/dev/block");
  fs::create_symlink("../../devices/platform/mmc/block/mmcblk0/mmcblk0p2",
                     sys.path() + "/dev/block/179:2");
  ScopedEnv host_sys("HOST_SYS", sys.path());

  auto partitions = ParseMountinfo("28 1 179:2 / / rw - ext4 /dev/root rw\n", "mountinfo");
  ASSERT_TRUE(partitions) << partitions.error().message;
  ASSERT_EQ(partitions->size(), 1u);
  EXPECT_EQ((*partitions)[0].device, "/dev/mmcblk0p2");

  auto missing = ParseMountinfo("28 1 8:1 / / rw - ext4 /dev/root rw\n", "mountinfo");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message,
            "readlink " + sys.path() + "/dev/block/8:1: no such file or directory");
}

TEST(ParseMounts, ReadsFourFieldLines) {
  // ParseMounts returns a plain list; lines with fewer than four fields are skipped and fields
  // after the options are ignored.
  auto partitions = ParseMounts(
      "/dev/vda / ext4 rw,relatime 0 0\n"
      "/dev/sdc1 /mnt/usb\\040key vfat rw 0 0\n"
      "/dev/root /boot ext4\n"
      "/dev/mapper/vg-home /home ext4 rw\n");
  EXPECT_EQ(Rows(partitions), (std::vector<Row>{
                                  {"/dev/vda", "/", "ext4", "rw,relatime"},
                                  {"/dev/sdc1", "/mnt/usb key", "vfat", "rw"},
                                  {"/dev/mapper/vg-home", "/home", "ext4", "rw"},
                              }));
}

TEST(Partitions, PrefersMountinfoAndFallsBackToMounts) {
  {
    ScopedEnv proc("HOST_PROC", FixturePath("disk/both"));
    auto partitions = Partitions();
    ASSERT_TRUE(partitions) << partitions.error().message;
    // The two fixtures differ in the proc options ("rw,nosuid" against "rw"), which shows which
    // file was read.
    EXPECT_EQ(Rows(*partitions), (std::vector<Row>{{"/dev/vda", "/", "ext4", "rw,relatime"},
                                                   {"proc", "/proc", "proc", "rw,nosuid"}}));
  }
  {
    ScopedEnv proc("HOST_PROC", FixturePath("disk/mounts-only"));
    auto partitions = Partitions();
    ASSERT_TRUE(partitions) << partitions.error().message;
    EXPECT_EQ(Rows(*partitions), (std::vector<Row>{{"/dev/vda", "/", "ext4", "rw,relatime"},
                                                   {"proc", "/proc", "proc", "rw"}}));
  }
}

// When neither file exists, the error is the one from opening the fallback mounts file.
TEST(Partitions, FailsWithTheOpenErrorOfMountsWhenNeitherFileExists) {
  TempDir proc;
  ScopedEnv host_proc("HOST_PROC", proc.path());
  auto partitions = Partitions();
  ASSERT_FALSE(partitions);
  EXPECT_EQ(partitions.error().message,
            "open " + proc.path() + "/1/mounts: no such file or directory");
}

TEST(Partitions, ListsTheRootMountOfThisMachine) {
  ScopedEnv host_proc("HOST_PROC", std::nullopt);
  auto partitions = Partitions();
  ASSERT_TRUE(partitions) << partitions.error().message;
  bool has_root = false;
  for (const auto& p : *partitions) has_root = has_root || p.mountpoint == "/";
  EXPECT_TRUE(has_root);
}

}  // namespace
}  // namespace orvane::sysinfo
