/*
 * Compares the agent's /stat answer with this machine. Total virtual memory is checked against
 * /proc/meminfo, the kernel version against uname, and the root filesystem entry and disk summary
 * against df. Fields are found by regular expressions that rely on the key order the agent writes.
 */
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <fstream>
#include <regex>

#include "support/test_support.h"

namespace orvane::testing {
namespace {

// MemTotal is expected as the first line of /proc/meminfo, in kB; the result is converted to
// bytes.
std::uint64_t MemTotalBytes() {
  std::ifstream meminfo("/proc/meminfo");
  std::string name;
  std::uint64_t kilobytes = 0;
  meminfo >> name >> kilobytes;
  EXPECT_EQ(name, "MemTotal:");
  return kilobytes * 1024;
}

// size, used and available of `df -k -P /`, in bytes.
std::array<std::uint64_t, 3> DfRoot() {
  // -P keeps each filesystem on one line, and tail keeps the last line, the entry for /. With -k,
  // sizes come in 1024-byte blocks.
  auto df = RunProcess({"/bin/sh", "-c", "df -k -P / | tail -n 1"});
  std::istringstream line(df.out);
  std::string device;
  std::uint64_t size = 0, used = 0, available = 0;
  // The columns read are device, size, used and available; capacity and mount are left unread.
  line >> device >> size >> used >> available;
  return {size * 1024, used * 1024, available * 1024};
}

TEST(HostSnapshot, StatReportsThisMachine) {
  AgentProcess agent;
  ASSERT_TRUE(agent.started());
  auto response = HttpGet(agent.port(), "/stat");
  ASSERT_TRUE(response);
  ASSERT_EQ(response->status, 200) << response->body;
  const std::string& body = response->body;

  std::smatch match;
  // Only the first "virtual" object is matched, and its total must be the first key.
  ASSERT_TRUE(std::regex_search(body, match, std::regex("\"virtual\":\\{\"total\":(\\d+),")));
  EXPECT_EQ(std::stoull(match[1]), MemTotalBytes());

  utsname names{};
  uname(&names);
  EXPECT_NE(body.find(std::string("\"kernelVersion\":\"") + names.release + "\""),
            std::string::npos);
  EXPECT_NE(body.find("\"host\":{\"hostname\":\""), std::string::npos);
  EXPECT_NE(body.find("\"swap\":{\"total\":"), std::string::npos);

  // Others write to the disk while the test runs; a few blocks of drift are fine.
  auto [size, used, available] = DfRoot();
  ASSERT_TRUE(std::regex_search(
      body, match,
      std::regex("\\{\"device\":\"[^\"]*\",\"free\":(\\d+),\"fstype\":\"[^\"]*\",\"mount\":\"/\","
                 "\"percent\":[0-9.e+-]+,\"total\":(\\d+),\"used\":(\\d+)\\}")))
      << body;
  // A 64 MiB tolerance applies to free and used, while total must match df exactly.
  constexpr double kDrift = 64.0 * 1024 * 1024;
  EXPECT_EQ(std::stoull(match[2]), size);
  EXPECT_NEAR(static_cast<double>(std::stoull(match[1])), static_cast<double>(available), kDrift);
  EXPECT_NEAR(static_cast<double>(std::stoull(match[3])), static_cast<double>(used), kDrift);
  // The disk summary's total must also equal the root filesystem's size.
  ASSERT_TRUE(std::regex_search(
      body, match, std::regex("\"disk\":\\{\"free\":\\d+,\"total\":(\\d+),\"used\":\\d+\\}")));
  EXPECT_EQ(std::stoull(match[1]), size);
}

}  // namespace
}  // namespace orvane::testing
