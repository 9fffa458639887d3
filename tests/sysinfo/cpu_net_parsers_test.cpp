/*
 * Tests the /proc/stat CPU line parser and the /proc/net/dev parser on hand-written text. Both
 * skip their heading lines and keep only well-formed entries. A bad number fails the whole net
 * parse with the ParseUint error.
 */
#include <gtest/gtest.h>

#include "sysinfo/cpu_times.h"
#include "sysinfo/net_counters.h"

namespace orvane::sysinfo {
namespace {

TEST(CpuTimesParser, TakesPerCpuLinesAfterTheFirstUntilAnotherKindOfLine) {
  // The aggregate "cpu" line is skipped. cpu2, with a non-number, and cpu3, with too few fields,
  // are not in the result, and nothing after "intr" is read.
  auto cpus = ParseCpuTimes(
      "cpu  9 9 9 9 9 9 9 9 9 9\n"
      "cpu0 100 200 300 400 500 600 700 800 900 1000\n"
      "cpu1 1 2 3 4 5 6 7\n"
      "cpu2 1 2 x 4 5 6 7 8\n"
      "cpu3 1 2 3\n"
      "intr 5\n"
      "cpu4 1 2 3 4 5 6 7 8\n"
      "cpu5 1 2 3 4 5 6 7 8");
  ASSERT_EQ(cpus.size(), 2u);
  EXPECT_EQ(cpus[0].cpu, "cpu0");
  // Values are divided by 100: 100 gives 1.0, and 1000 in the tenth field gives guestNice 10.0.
  EXPECT_DOUBLE_EQ(cpus[0].user, 1.0);
  EXPECT_DOUBLE_EQ(cpus[0].idle, 4.0);
  EXPECT_DOUBLE_EQ(cpus[0].steal, 8.0);
  EXPECT_DOUBLE_EQ(cpus[0].guestNice, 10.0);
  EXPECT_EQ(cpus[1].cpu, "cpu1");
  EXPECT_DOUBLE_EQ(cpus[1].softirq, 0.07);
  // cpu1 has only 7 fields, so steal and the later fields stay 0.
  EXPECT_DOUBLE_EQ(cpus[1].steal, 0.0);
}

TEST(CpuTimesParser, FewerThanTwoLinesGiveNothing) {
  EXPECT_TRUE(ParseCpuTimes("").empty());
  EXPECT_TRUE(ParseCpuTimes("cpu 1 2 3 4 5 6 7\n").empty());
  // The last line has no line feed, so the input holds one line and gives nothing.
  EXPECT_TRUE(ParseCpuTimes("cpu 1 2 3 4 5 6 7\ncpu0 1 2 3 4 5 6 7").empty());
}

constexpr const char* kHeadings =
    "Inter-|   Receive                                                |  Transmit\n"
    " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs "
    "drop fifo colls carrier compressed\n";

TEST(NetDevParser, ReadsNameBeforeLastColonAndTheTenCounters) {
  // The two heading lines are skipped. Lines without a colon, with an empty name or with fewer
  // than 16 counters are skipped too.
  auto nics = ParseNetDev(std::string(kHeadings) +
                          "    lo: 100 2 0 0 0 0 0 0 200 3 0 0 0 0 0 0\n"
                          "  eth0:1000 10 1 2 3 4 5 6 500 11 7 8 9 0 0 0\n"
                          "weird:name: 1 0 0 0 0 0 0 0 2 0 0 0 0 0 0 0\n"
                          "nocolon 1 2 3\n"
                          "   : 1 0 0 0 0 0 0 0 2 0 0 0 0 0 0 0\n"
                          "short: 1 2 3\n");
  ASSERT_TRUE(nics.ok());
  ASSERT_EQ(nics->size(), 3u);
  EXPECT_EQ((*nics)[0].name, "lo");
  EXPECT_EQ((*nics)[1].name, "eth0");
  EXPECT_EQ((*nics)[1].bytesRecv, 1000u);
  // fifoin is the fifth number (3), bytesSent the ninth (500) and fifoout the thirteenth (9).
  EXPECT_EQ((*nics)[1].fifoin, 3u);
  EXPECT_EQ((*nics)[1].bytesSent, 500u);
  EXPECT_EQ((*nics)[1].fifoout, 9u);
  // Only the last colon splits the name from the counters.
  EXPECT_EQ((*nics)[2].name, "weird:name");
}

TEST(NetDevParser, BadNumberFailsWithTheParseError) {
  auto nics = ParseNetDev(std::string(kHeadings) + "eth0: 1 2 3 4 5 6 7 8 -9 1 1 1 1 1 1 1\n");
  ASSERT_FALSE(nics.ok());
  EXPECT_EQ(nics.error().message, "ParseUint: parsing \"-9\": invalid syntax");
  auto big = ParseNetDev(std::string(kHeadings) +
                         "eth0: 18446744073709551616 2 3 4 5 6 7 8 9 1 1 1 1 1 1 1\n");
  // 2^64 is one past the largest 64-bit value, so it is out of range.
  EXPECT_EQ(big.error().message, "ParseUint: parsing \"18446744073709551616\": value out of range");
}

}  // namespace
}  // namespace orvane::sysinfo
