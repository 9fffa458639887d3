/*
 * Tests the disk collector. getDiskData fills doc["disk"] with total, used and free, first through
 * the usage function it is given and, if that fails, through `df -k -P` found on PATH, printing a
 * console line for each step. getAllPartitionsData reads the mount table under HOST_PROC and fills
 * doc["disks"]. The tests replace df with shell scripts, point PATH and HOST_PROC at temporary or
 * fixture directories with ScopedEnv, and capture file descriptor 1 with CapturedStdout so the
 * console lines can be compared exactly.
 */
#include "stat/disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "stat/disk_internal.h"
#include "support/test_support.h"
#include "sysinfo/disk_usage.h"
#include "sysinfo/numbers.h"
#include "sysinfo/text_file.h"
#include "util/subprocess.h"

namespace orvane::collector {
namespace {

namespace fs = std::filesystem;
using orvane::testing::FixturePath;
using orvane::testing::ScopedEnv;
using orvane::testing::TempDir;

// Sends file descriptor 1 to a file until Finish(), which returns what was written.
class CapturedStdout {
 public:
  // Members are built in declaration order, so dir_ exists before path_ is made from it. dup keeps
  // the real stdout so Restore can put it back.
  CapturedStdout() : saved_(::dup(STDOUT_FILENO)), path_(dir_.path() + "/stdout") {
    // After dup2, descriptor 1 points at the file, so the opened descriptor can be closed.
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
  }
  // Restoring in the destructor puts stdout back even when a failed ASSERT returns early.
  ~CapturedStdout() { Restore(); }

  std::string Finish() {
    Restore();
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  void Restore() {
    // A saved_ of -1 means stdout is already restored, so Finish followed by the destructor
    // restores only once.
    if (saved_ < 0) return;
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
    saved_ = -1;
  }

  TempDir dir_;
  int saved_;
  std::string path_;
};

struct Figures {
  std::uint64_t total, used, free;
};

void ExpectFigures(const json::Map& disk, Figures expected, const std::string& label) {
  ASSERT_EQ(disk.size(), 3u) << label;
  EXPECT_EQ(disk.at("total").get<std::uint64_t>(), expected.total) << label;
  EXPECT_EQ(disk.at("used").get<std::uint64_t>(), expected.used) << label;
  EXPECT_EQ(disk.at("free").get<std::uint64_t>(), expected.free) << label;
}

// Always fails, which forces getDiskData onto the df fallback. The path is part of the message.
Result<sysinfo::UsageRecord> FailingUsage(const std::string& path) {
  return Error{"statfs " + path + " refused"};
}

// The first console line in every fallback case, because getDiskData passes "/" to the usage
// function.
constexpr const char* kUsageFailed =
    "使用disk.Usage获取硬盘信息失败: statfs / refused，尝试备用方法\n";

// Matching is exact and case-sensitive: an uppercase name, a trailing space, fuse and overlay
// types, and the empty string are all kept.
TEST(ShouldSkipFilesystem, SkipsExactlyThePseudoFilesystemTypes) {
  for (const char* type : {"devfs", "tmpfs", "devtmpfs", "none", "proc", "sysfs", "cgroup",
                           "cgroup2", "pstore", "debugfs", "securityfs", "autofs"}) {
    EXPECT_TRUE(shouldSkipFilesystem(type)) << type;
  }
  for (const char* type :
       {"TMPFS", "fuse.sshfs", "overlay", "squashfs", "mqueue", "tracefs", "tmpfs ", "ext4", ""}) {
    EXPECT_FALSE(shouldSkipFilesystem(type)) << type;
  }
}

// `df` programs that check their arguments, then print `output` and exit with `status`.
struct DfCase {
  const char* name;
  const char* output;
  int status;
  Result<Figures> expected;
};

// Only the line after the header is parsed.
const char* kHeader = "Filesystem 1024-blocks Used Available Capacity Mounted on\n";

TEST(DiskFallback, ParsesTheFirstLineOfDfOrFails) {
  const std::string good = std::string(kHeader) + "/dev/sda1 1000 400 600 40% /\n";
  // Figures are in 1024-byte blocks, and "-" in the used column reads as 0. A header line must end
  // with a newline, but the data line need not. Too few columns, or no data line at all, is a
  // field error. A non-zero exit fails before any parsing.
  const DfCase cases[] = {
      {"good output", good.c_str(), 0, Figures{1000 * 1024, 400 * 1024, 600 * 1024}},
      {"hyphen in used", "Filesystem x\n/dev/sda1 1000 - 600 0% /\n", 0,
       Figures{1000 * 1024, 0, 600 * 1024}},
      {"no final newline",
       "H\nfs 7 3\xc2\xa0"
       "4 1% /",
       0, Figures{7 * 1024, 3 * 1024, 4 * 1024}},
      {"empty output", "", 0, Error{"df命令输出格式不正确"}},
      {"header without newline", "Filesystem 1024-blocks", 0, Error{"df命令输出格式不正确"}},
      {"header only", kHeader, 0, Error{"df命令输出字段不足"}},
      {"four columns", "H\n/dev/sda1 1000 400 600\n", 0, Error{"df命令输出字段不足"}},
      {"non-zero exit", good.c_str(), 3, Error{"执行df命令失败: exit status 3"}},
  };
  for (const auto& c : cases) {
    TempDir bin;
    std::string script =
        bin.Write("df",
                  "#!/bin/sh\n"
                  "[ \"$#\" = 3 ] && [ \"$1\" = -k ] && [ \"$2\" = -P ] && "
                  "[ \"$3\" = / ] || exit 99\n"
                  "printf '%s' '" +
                      std::string(c.output) + "'\nexit " + std::to_string(c.status) + "\n");
    // The script must be executable to be found through PATH.
    fs::permissions(script, fs::perms::owner_all);
    // PATH holds only the script's directory, so no system df can answer.
    ScopedEnv path("PATH", bin.path());

    // getDiskInfoFromCommand is checked on its own; getDiskData is then checked to give the same
    // figures and console lines.
    auto result = getDiskInfoFromCommand("/");
    CapturedStdout console;
    json::Map doc;
    getDiskData(doc, FailingUsage);
    std::string lines = console.Finish();

    if (c.expected) {
      ASSERT_TRUE(result) << c.name << ": " << result.error().message;
      ExpectFigures(*result, *c.expected, c.name);
      ExpectFigures(doc.at("disk").get<json::Map>(), *c.expected, c.name);
      EXPECT_EQ(lines, std::string(kUsageFailed) + "已使用备用方法获取硬盘信息\n") << c.name;
    } else {
      ASSERT_FALSE(result) << c.name;
      EXPECT_EQ(result.error().message, c.expected.error().message) << c.name;
      // On failure the disk entry still has all three keys, set to zero.
      ExpectFigures(doc.at("disk").get<json::Map>(), {0, 0, 0}, c.name);
      EXPECT_EQ(lines, std::string(kUsageFailed) + "备用方法也失败: " + c.expected.error().message +
                           "，使用默认值\n")
          << c.name;
    }
  }
}

TEST(DiskFallback, ReportsAMissingDfProgram) {
  TempDir empty;
  ScopedEnv path("PATH", empty.path());
  CapturedStdout console;
  json::Map doc;
  getDiskData(doc, FailingUsage);
  std::string lines = console.Finish();

  ExpectFigures(doc.at("disk").get<json::Map>(), {0, 0, 0}, "missing df");
  // The exec failure for a df missing from PATH is passed into the fallback line unchanged.
  EXPECT_EQ(lines, std::string(kUsageFailed) +
                       "备用方法也失败: 执行df命令失败: exec: \"df\": executable file not found "
                       "in $PATH，使用默认值\n");
}

TEST(GetDiskData, MatchesDfForTheRootFilesystem) {
  // The real df and the real usage call are compared for the root filesystem.
  auto df = RunProgram("df", {"-k", "-P", "/"});
  CapturedStdout console;
  json::Map doc;
  getDiskData(doc);
  std::string lines = console.Finish();
  ASSERT_TRUE(df) << df.error().message;

  auto df_lines = sysinfo::CompleteLines(*df);
  ASSERT_GE(df_lines.size(), 2u);
  auto fields = sysinfo::SplitFields(df_lines[1]);
  ASSERT_GE(fields.size(), 4u);
  // Column 1 is the total, 2 used and 3 available, each in 1024-byte blocks.
  auto bytes = [&](size_t i) { return *sysinfo::ParseUint64(fields[i]) * 1024; };

  // A working usage call prints nothing.
  EXPECT_EQ(lines, "");
  const auto& disk = doc.at("disk").get<json::Map>();
  ASSERT_EQ(disk.size(), 3u);
  EXPECT_EQ(disk.at("total").get<std::uint64_t>(), bytes(1));
  // Others write to the same disk meanwhile; a few megabytes of drift is no fault.
  constexpr double kDrift = 32.0 * 1024 * 1024;
  EXPECT_NEAR(static_cast<double>(disk.at("used").get<std::uint64_t>()),
              static_cast<double>(bytes(2)), kDrift);
  EXPECT_NEAR(static_cast<double>(disk.at("free").get<std::uint64_t>()),
              static_cast<double>(bytes(3)), kDrift);
}

struct Entry {
  std::string device, mount, fstype;
};

// Every entry must have seven keys, a positive total, unsigned used and free, and a percent from 0
// to 100. Only device, mount and fstype are kept for comparison.
std::vector<Entry> Entries(const json::Map& doc) {
  std::vector<Entry> entries;
  for (const auto& value : doc.at("disks").get<json::Array>()) {
    const auto& disk = value.get<json::Map>();
    EXPECT_EQ(disk.size(), 7u);
    EXPECT_GT(disk.at("total").get<std::uint64_t>(), 0u);
    EXPECT_TRUE(std::holds_alternative<std::uint64_t>(disk.at("used").variant()));
    EXPECT_TRUE(std::holds_alternative<std::uint64_t>(disk.at("free").variant()));
    double percent = disk.at("percent").get<double>();
    EXPECT_TRUE(percent >= 0 && percent <= 100) << percent;
    entries.push_back({disk.at("device").get<std::string>(), disk.at("mount").get<std::string>(),
                       disk.at("fstype").get<std::string>()});
  }
  return entries;
}

bool operator==(const Entry& a, const Entry& b) {
  return a.device == b.device && a.mount == b.mount && a.fstype == b.fstype;
}

std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << e.device << " " << e.mount << " " << e.fstype;
}

struct Collected {
  json::Map doc;
  std::string console;
};

// The stdout capture is released before the HOST_PROC setting, since locals are destroyed in
// reverse order.
Collected CollectPartitions(const std::string& host_proc) {
  ScopedEnv proc("HOST_PROC", host_proc);
  CapturedStdout console;
  Collected result;
  getAllPartitionsData(result.doc);
  result.console = console.Finish();
  return result;
}

TEST(GetAllPartitionsData, ListsRealFilesystemsInTableOrder) {
  // The entries follow table order. "TMPFS" and fuse.sshfs are not on the skip list, so they stay.
  // A mount point that does not exist logs one line and is left out.
  auto collected = CollectPartitions(FixturePath("disk/mixed"));
  EXPECT_EQ(Entries(collected.doc), (std::vector<Entry>{{"/dev/vda", "/", "ext4"},
                                                        {"shm", "/", "TMPFS"},
                                                        {"user@backup:/", "/", "fuse.sshfs"}}));
  EXPECT_EQ(collected.console,
            "获取分区 /nonexistent/orvane-missing 使用情况失败: no such file or directory\n");
}

TEST(GetAllPartitionsData, ShowsMountPointsDecoded) {
  TempDir root;
  fs::create_directories(root.path() + "/my disk");
  // Mountinfo writes a space as \040, and the entry must report the decoded path.
  root.Write("proc/1/mountinfo",
             "40 28 0:40 / " + root.path() + "/my\\040disk rw - ext4 /dev/sdb1 rw\n");
  auto collected = CollectPartitions(root.path() + "/proc");
  EXPECT_EQ(Entries(collected.doc),
            (std::vector<Entry>{{"/dev/sdb1", root.path() + "/my disk", "ext4"}}));
  EXPECT_EQ(collected.console, "");
}

TEST(GetAllPartitionsData, UsesMountsWhenMountinfoIsMissing) {
  auto collected = CollectPartitions(FixturePath("disk/mounts-only"));
  EXPECT_EQ(Entries(collected.doc), (std::vector<Entry>{{"/dev/vda", "/", "ext4"}}));
  EXPECT_EQ(collected.console, "");
}

// When every mount is filtered out, the key is still present and holds an empty array.
TEST(GetAllPartitionsData, GivesAnEmptyListWhenNothingQualifies) {
  auto collected = CollectPartitions(FixturePath("disk/pseudo-only"));
  ASSERT_EQ(collected.doc.count("disks"), 1u);
  EXPECT_TRUE(collected.doc.at("disks").get<json::Array>().empty());
  EXPECT_EQ(collected.console, "");
}

TEST(GetAllPartitionsData, LeavesOutTheKeyWhenTheTableCannotBeRead) {
  const std::string invalid = FixturePath("disk/invalid");
  TempDir empty;
  // A malformed mountinfo line fails the whole table. When neither file exists, the error names
  // the mounts file. In both cases the "disks" key is absent.
  const std::pair<std::string, std::string> cases[] = {
      {invalid, "获取分区信息失败: found invalid mountinfo line in file " + invalid +
                    "/1/mountinfo: 29 28 0:40 / /mnt rw,relatime ext4 /dev/vdb rw \n"},
      {empty.path(),
       "获取分区信息失败: open " + empty.path() + "/1/mounts: no such file or directory\n"},
  };
  for (const auto& [host_proc, console] : cases) {
    auto collected = CollectPartitions(host_proc);
    EXPECT_EQ(collected.doc.count("disks"), 0u) << host_proc;
    EXPECT_EQ(collected.console, console);
  }
}

}  // namespace
}  // namespace orvane::collector
