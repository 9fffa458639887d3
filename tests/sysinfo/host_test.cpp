/*
 * Tests host information: HostNameFrom with injected hostname-file readers, CountProcesses over a
 * temporary directory, and HostInfo run against fixture trees and against the running machine. The
 * HOST_PROC, HOST_ETC and HOST_SYS environment variables select the fixture trees. HostInfo's
 * virtualization result is cached process-wide, so tests that point it at other directories reset
 * that cache around the call.
 */
#include "sysinfo/host.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <chrono>

#include "support/test_support.h"
#include "sysinfo/virtualization.h"

namespace orvane::sysinfo {
namespace {

using orvane::testing::FixturePath;
using orvane::testing::RunProcess;
using orvane::testing::ScopedEnv;
using orvane::testing::TempDir;

// Builds a reader that hands back the same text or error on every call.
std::function<Result<std::string>()> HostnameFile(Result<std::string> text) {
  return [text] { return text; };
}

// Reader for cases where the node name alone must decide; any call records a test failure.
std::function<Result<std::string>()> UnexpectedHostnameFile() {
  return []() -> Result<std::string> {
    ADD_FAILURE() << "hostname file read";
    return Error{"unexpected"};
  };
}

TEST(HostNameFromTest, UsesNodeNameOfUsableLength) {
  EXPECT_EQ(*HostNameFrom("web-1", UnexpectedHostnameFile()), "web-1");
  // 63 characters is the longest node name taken as it is.
  EXPECT_EQ(*HostNameFrom(std::string(63, 'a'), UnexpectedHostnameFile()), std::string(63, 'a'));
}

TEST(HostNameFromTest, FallsBackToTheHostnameFile) {
  EXPECT_EQ(*HostNameFrom("", HostnameFile(std::string("from-file\n"))), "from-file");
  // A 64-character node name falls back to the file; only one trailing line feed is removed, so
  // "x\n\n" gives "x\n".
  EXPECT_EQ(*HostNameFrom(std::string(64, 'a'), HostnameFile(std::string("x\n\n"))), "x\n");
  auto failed = HostNameFrom("", HostnameFile(Error{"open /proc/sys/kernel/hostname: denied"}));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message, "open /proc/sys/kernel/hostname: denied");
}

TEST(CountProcessesTest, CountsNumericEntries) {
  TempDir proc;
  // Only "1" and "42" count: directory entries may be files or directories, while "self", "sys",
  // "4x" and the 20-digit name are not counted.
  for (const char* name : {"1", "42/stat", "self/stat", "4x", "sys/x", "99999999999999999999"}) {
    proc.Write(name, "");
  }
  auto count = CountProcesses(proc.path());
  ASSERT_TRUE(count);
  EXPECT_EQ(*count, 2u);
}

TEST(CountProcessesTest, UnlistableDirectoryFails) {
  auto count = CountProcesses("/nonexistent/proc");
  ASSERT_FALSE(count);
  EXPECT_EQ(count.error().message, "open /nonexistent/proc: no such file or directory");
}

std::string UnameRelease() {
  struct utsname names;
  EXPECT_EQ(::uname(&names), 0);
  return names.release;
}

TEST(HostInfoTest, DockerGuestFixture) {
  ScopedEnv proc("HOST_PROC", FixturePath("host/docker-guest/proc"));
  ScopedEnv etc("HOST_ETC", FixturePath("host/docker-guest/etc"));
  ScopedEnv sys("HOST_SYS", FixturePath("host/docker-guest/sys"));
  // Resetting before makes detection read the fixture; resetting after keeps the fixture's result
  // out of later tests.
  detail::ForgetVirtualization();
  auto info = HostInfo();
  detail::ForgetVirtualization();
  ASSERT_TRUE(info) << info.error().message;
  auto now = std::chrono::duration_cast<std::chrono::seconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  EXPECT_FALSE(info->hostname.empty());
  // The fixture puts boot time 1000 seconds before now; a 2-second tolerance absorbs the time
  // between the call and this reading.
  EXPECT_NEAR(static_cast<double>(info->bootTime), static_cast<double>(now - 1000), 2);
  EXPECT_EQ(info->procs, 2u);
  EXPECT_EQ(info->os, "linux");
  EXPECT_EQ(info->platform, "openwrt");
  EXPECT_EQ(info->platformFamily, "");
  EXPECT_EQ(info->platformVersion, "23.05.2");
  // The kernel version comes from uname of the running machine, not from the fixture.
  EXPECT_EQ(info->kernelVersion, UnameRelease());
  EXPECT_EQ(info->virtualizationSystem, "docker");
  EXPECT_EQ(info->virtualizationRole, "guest");
  EXPECT_EQ(info->hostid, "01234567-89AB-CDEF-0123-456789abcdef");
}

TEST(HostInfoTest, BadBtimeFailsTheQuery) {
  TempDir proc;
  // A btime line with two values makes the whole query fail rather than leaving the field empty.
  proc.Write("stat", "btime 1 2\n");
  ScopedEnv env("HOST_PROC", proc.path());
  detail::ForgetVirtualization();
  auto info = HostInfo();
  detail::ForgetVirtualization();
  ASSERT_FALSE(info);
  EXPECT_EQ(info.error().message, "wrong btime format");
}

TEST(HostInfoTest, MatchesThisMachine) {
  // Unsetting the variables makes HostInfo read the machine's real directories.
  ScopedEnv proc("HOST_PROC", std::nullopt);
  ScopedEnv etc("HOST_ETC", std::nullopt);
  ScopedEnv sys("HOST_SYS", std::nullopt);
  auto info = HostInfo();
  ASSERT_TRUE(info) << info.error().message;
  auto uname = RunProcess({"/usr/bin/uname", "-r"});
  // The output of uname -r ends with a line feed that kernelVersion lacks.
  EXPECT_EQ(info->kernelVersion + "\n", uname.out);
  EXPECT_GT(info->procs, 0u);
  EXPECT_GT(info->bootTime, 1000000000u);
  EXPECT_FALSE(info->platform.empty());
}

}  // namespace
}  // namespace orvane::sysinfo
