/*
 * Tests CpuFigures and NetFigures by writing each result to JSON text and comparing it with the
 * exact expected string. Each figure is built from a first and a second sample list. CPU busy
 * fractions come from the change in times between the two samples. Network rates and totals are
 * paired by interface name, and the aggregate figures leave out only the interface named exactly
 * "lo".
 */
#include "stat/figures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "json/writer.h"
#include "util/fault.h"

namespace orvane::collector {
namespace {

using sysinfo::CpuTimes;
using sysinfo::NicCounters;

// Arguments are hundredths, so Cpu(25, 25, 50) gives user 0.25, system 0.25 and idle 0.5.
CpuTimes Cpu(double user, double system, double idle, double iowait = 0, double guest = 0) {
  CpuTimes t;
  t.user = user / 100;
  t.system = system / 100;
  t.idle = idle / 100;
  t.iowait = iowait / 100;
  t.guest = guest / 100;
  return t;
}

// Returns the writer's error message in place of the text, so a failed write can be checked with
// the same string comparison.
std::string Written(const json::Value& value) {
  auto text = json::Write(value);
  return text.ok() ? *text : text.error().message;
}

TEST(CpuFiguresTest, BusyFractionsPerCpuAndOverall) {
  auto cpu = CpuFigures({Cpu(0, 0, 0), Cpu(0, 0, 0)}, {Cpu(25, 25, 50), Cpu(75, 0, 25)});
  // cpu0 is 0.5 busy of 1.0 and cpu1 is 0.75 of 1.0; 0.625 is both their mean and 1.25 busy of 2.0
  // in all.
  EXPECT_EQ(Written(cpu), "{\"multi\":0.625,\"single\":[0.5,0.75]}");
}

TEST(CpuFiguresTest, IowaitCountsAsBusyAndGuestTimeIsIgnored) {
  // Busy is iowait 0.5 of idle plus iowait 1.0, so 0.5; a guest of 9.99 would change that if it
  // were counted.
  auto cpu = CpuFigures({Cpu(0, 0, 0, 0, 0)}, {Cpu(0, 0, 50, 50, 999)});
  EXPECT_EQ(Written(cpu), "{\"multi\":0.5,\"single\":[0.5]}");
}

TEST(CpuFiguresTest, ExtraSecondEntriesAreIgnoredAndMissingOnesAreAFault) {
  auto cpu = CpuFigures({Cpu(0, 0, 0)}, {Cpu(50, 0, 50), Cpu(1, 1, 1)});
  EXPECT_EQ(Written(cpu), "{\"multi\":0.5,\"single\":[0.5]}");
  // A first sample with more CPUs than the second throws Fault, while extra second entries are
  // dropped.
  EXPECT_THROW(CpuFigures({Cpu(0, 0, 0), Cpu(0, 0, 0)}, {Cpu(1, 1, 1)}), Fault);
}

TEST(CpuFiguresTest, NoCpusOrStillCountersCannotBeWritten) {
  // No CPUs, or samples with no change, give 0/0; the writer then refuses the NaN.
  EXPECT_EQ(Written(CpuFigures({}, {})), "json: unsupported value: NaN");
  EXPECT_EQ(Written(CpuFigures({Cpu(1, 1, 1)}, {Cpu(1, 1, 1)})), "json: unsupported value: NaN");
}

NicCounters Nic(std::string name, std::uint64_t in, std::uint64_t out) {
  NicCounters n;
  n.name = std::move(name);
  n.bytesRecv = in;
  n.bytesSent = out;
  return n;
}

TEST(NetFiguresTest, RatesAndTotalsLeaveLoopbackOutOfTheAggregates) {
  auto net = NetFigures({Nic("eth0", 1000, 500), Nic("lo", 100, 100)},
                        {Nic("eth0", 3000, 1500), Nic("lo", 200, 200)});
  // Each delta is twice the counter difference: eth0 in 3000-1000 = 2000 gives 4000, and lo
  // 200-100 = 100 gives 200. The top-level delta and total hold eth0 alone.
  EXPECT_EQ(Written(net),
            "{\"delta\":{\"in\":4000,\"out\":2000},\"devices\":{"
            "\"eth0\":{\"delta\":{\"in\":4000,\"out\":2000},\"total\":{\"in\":3000,\"out\":1500}},"
            "\"lo\":{\"delta\":{\"in\":200,\"out\":200},\"total\":{\"in\":200,\"out\":200}}},"
            "\"total\":{\"in\":3000,\"out\":1500}}");
}

TEST(NetFiguresTest, OnlyTheExactNameLoIsLeftOut) {
  auto net = NetFigures({Nic("lo0", 0, 0), Nic("Lo", 0, 0), Nic(" lo", 0, 0)},
                        {Nic("lo0", 1, 0), Nic("Lo", 1, 0), Nic(" lo", 1, 0)});
  // "lo0", "Lo" and " lo" are each counted, so total in is 1+1+1 = 3.
  EXPECT_EQ(Written(net.at("total")), "{\"in\":3,\"out\":0}");
}

TEST(NetFiguresTest, InterfacesArePairedByNameWhenTheyComeAndGo) {
  // eth1 vanished and veth9 appeared between the samples.
  auto net = NetFigures({Nic("eth0", 100, 100), Nic("eth1", 5000, 5000), Nic("eth2", 10, 10)},
                        {Nic("eth0", 200, 100), Nic("eth2", 60, 10), Nic("veth9", 7, 8)});
  // eth0 in 200-100 gives 200 and eth2 60-10 gives 100, so the delta is 300; veth9 has no first
  // sample, so its delta is 0 but its totals count: 200+60+7 = 267 and 100+10+8 = 118. eth1 is not
  // listed.
  EXPECT_EQ(Written(net),
            "{\"delta\":{\"in\":300,\"out\":0},\"devices\":{"
            "\"eth0\":{\"delta\":{\"in\":200,\"out\":0},\"total\":{\"in\":200,\"out\":100}},"
            "\"eth2\":{\"delta\":{\"in\":100,\"out\":0},\"total\":{\"in\":60,\"out\":10}},"
            "\"veth9\":{\"delta\":{\"in\":0,\"out\":0},\"total\":{\"in\":7,\"out\":8}}},"
            "\"total\":{\"in\":267,\"out\":118}}");
}

TEST(NetFiguresTest, CounterThatWentBackwardsCountsNoTraffic) {
  auto net = NetFigures({Nic("eth0", 1000, 10), Nic("eth1", 0, 0)},
                        {Nic("eth0", 400, 20), Nic("eth1", 500, 0)});
  // eth0 in fell from 1000 to 400 and gives 0, while eth1 in 0 to 500 gives 1000; out is eth0 10
  // to 20, so 20.
  EXPECT_EQ(Written(net.at("delta")), "{\"in\":1000,\"out\":20}");
}

TEST(NetFiguresTest, RepeatedNamesPairInOrderAndTheLaterLineIsListed) {
  auto net = NetFigures({Nic("eth0", 10, 0), Nic("eth0", 100, 0)},
                        {Nic("eth0", 20, 0), Nic("eth0", 150, 0)});
  EXPECT_EQ(Written(net.at("devices")),
            "{\"eth0\":{\"delta\":{\"in\":100,\"out\":0},\"total\":{\"in\":150,\"out\":0}}}");
  // The first pair gives (20-10)*2 = 20 and the second gives (150-100)*2 = 100, so the aggregate
  // is 120, though the map shows only the second pair.
  EXPECT_EQ(Written(net.at("delta")), "{\"in\":120,\"out\":0}");
}

TEST(NetFiguresTest, NoInterfacesGiveEmptyDevicesAndZeros) {
  // With no interfaces, devices is an empty object and every number is 0.
  EXPECT_EQ(Written(NetFigures({}, {})),
            "{\"delta\":{\"in\":0,\"out\":0},\"devices\":{},\"total\":{\"in\":0,\"out\":0}}");
}

}  // namespace
}  // namespace orvane::collector
