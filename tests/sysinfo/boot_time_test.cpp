/*
 * Tests the boot-time parsers for /proc/stat and /proc/uptime text, and BootTime, which reads one
 * of those files under HOST_PROC. Container guests are computed as now minus uptime; all other
 * cases read btime from stat.
 */
#include "sysinfo/boot_time.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/test_support.h"

namespace orvane::sysinfo {
namespace {

using orvane::testing::ScopedEnv;
using orvane::testing::TempDir;

TEST(BootTimeFromStatTest, ReadsTheFirstBtimeLine) {
  // Only the first btime line counts; the later "btime 5" is ignored.
  auto boot = BootTimeFromStat("cpu  1 2 3\nbtime 1700000000\nbtime 5\n");
  ASSERT_TRUE(boot);
  EXPECT_EQ(*boot, 1700000000);
}

TEST(BootTimeFromStatTest, Failures) {
  // The line must be exactly "btime" and one number, and a last line without a line feed is not
  // read. A bad number gives the ParseInt error text.
  const std::pair<const char*, const char*> cases[] = {
      {"btime 1700000000 extra\n", "wrong btime format"},
      {"btime\n", "wrong btime format"},
      {"cpu 1 2 3\n", "could not find btime"},
      {"btime 1700000000", "could not find btime"},  // no line feed: not a line
      {"btime 17x\n", "ParseInt: parsing \"17x\": invalid syntax"},
  };
  for (const auto& [stat, error] : cases) {
    auto boot = BootTimeFromStat(stat);
    ASSERT_FALSE(boot) << stat;
    EXPECT_EQ(boot.error().message, error);
  }
}

TEST(BootTimeFromUptimeTest, SubtractsWholeSecondsOfUptime) {
  // 5000 - 1000.75 keeps whole seconds, giving 4000; the second uptime field is not used.
  auto boot = BootTimeFromUptime("1000.75 1900.10\n", 5000);
  ASSERT_TRUE(boot);
  EXPECT_EQ(*boot, 4000);
}

TEST(BootTimeFromUptimeTest, Failures) {
  // Empty input, more than one line and a blank line are all format errors, and so is 1e300, which
  // is too large. A non-number gives the ParseFloat text.
  const std::pair<const char*, const char*> cases[] = {
      {"", "wrong uptime format"},
      {"1.0 2.0\n3.0 4.0\n", "wrong uptime format"},
      {"\n", "wrong uptime format"},
      {"1e300 0\n", "wrong uptime format"},
      {"up 2.0\n", "ParseFloat: parsing \"up\": invalid syntax"},
  };
  for (const auto& [uptime, error] : cases) {
    auto boot = BootTimeFromUptime(uptime, 5000);
    ASSERT_FALSE(boot) << uptime;
    EXPECT_EQ(boot.error().message, error);
  }
}

TEST(BootTimeTest, ContainerGuestsUseUptimeOthersUseStat) {
  TempDir proc;
  proc.Write("stat", "btime 1700000000\n");
  proc.Write("uptime", "100.5 0\n");
  ScopedEnv env("HOST_PROC", proc.path());
  auto now = std::chrono::duration_cast<std::chrono::seconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  for (const char* system : {"docker", "lxc"}) {
    auto boot = BootTime({system, "guest"});
    ASSERT_TRUE(boot) << system;
    // An uptime of 100.5 gives about now - 100; the 2-second margin allows for the clock moving
    // during the test.
    EXPECT_NEAR(static_cast<double>(*boot), static_cast<double>(now - 100), 2) << system;
  }
  // An lxc host, a kvm guest and no virtualization all use the stat btime instead of uptime.
  for (const Virtualization& v :
       {Virtualization{"lxc", "host"}, Virtualization{"kvm", "guest"}, Virtualization{}}) {
    auto boot = BootTime(v);
    ASSERT_TRUE(boot);
    EXPECT_EQ(*boot, 1700000000u);
  }
}

TEST(BootTimeTest, MissingFileGivesTheOpenError) {
  TempDir proc;
  ScopedEnv env("HOST_PROC", proc.path());
  auto boot = BootTime({});
  ASSERT_FALSE(boot);
  // The error holds the full path that was opened.
  EXPECT_EQ(boot.error().message, "open " + proc.path() + "/stat: no such file or directory");
}

}  // namespace
}  // namespace orvane::sysinfo
