/*
 * Checks that ToJson on the memory, swap and host records writes every field under a fixed key in
 * a fixed order. Each test fills the fields with distinct values, so any misplaced or missing key
 * shows in the single string comparison.
 */
#include "stat/records.h"

#include <gtest/gtest.h>

#include "json/writer.h"

namespace orvane::collector {
namespace {

// Reports the writer's error as a test failure and returns an empty string, so the equality check
// that follows fails as well.
std::string Written(const json::Record& record) {
  auto text = json::Write(record);
  EXPECT_TRUE(text) << text.error().message;
  return text ? *text : std::string();
}

TEST(RecordsTest, VirtualMemoryKeysInDeclaredOrder) {
  sysinfo::VirtualMemoryRecord r;
  std::uint64_t n = 1;
  // Numbers the fields 1 to 34 in the listed order, so each written value shows which field landed
  // under which key.
  for (std::uint64_t* field :
       {&r.total,        &r.available,      &r.used,          &r.free,         &r.active,
        &r.inactive,     &r.wired,          &r.laundry,       &r.buffers,      &r.cached,
        &r.writeback,    &r.dirty,          &r.writebacktmp,  &r.shared,       &r.slab,
        &r.sreclaimable, &r.sunreclaim,     &r.pagetables,    &r.swapcached,   &r.commitlimit,
        &r.committedas,  &r.hightotal,      &r.highfree,      &r.lowtotal,     &r.lowfree,
        &r.swaptotal,    &r.swapfree,       &r.mapped,        &r.vmalloctotal, &r.vmallocused,
        &r.vmallocchunk, &r.hugepagestotal, &r.hugepagesfree, &r.hugepagesize}) {
    *field = n++;
  }
  // The JSON places usedPercent between used and free, although it is not in the numbered list.
  r.usedPercent = 42.5;
  EXPECT_EQ(Written(ToJson(r)),
            "{\"total\":1,\"available\":2,\"used\":3,\"usedPercent\":42.5,\"free\":4,"
            "\"active\":5,\"inactive\":6,\"wired\":7,\"laundry\":8,\"buffers\":9,\"cached\":10,"
            "\"writeback\":11,\"dirty\":12,\"writebacktmp\":13,\"shared\":14,\"slab\":15,"
            "\"sreclaimable\":16,\"sunreclaim\":17,\"pagetables\":18,\"swapcached\":19,"
            "\"commitlimit\":20,\"committedas\":21,\"hightotal\":22,\"highfree\":23,"
            "\"lowtotal\":24,\"lowfree\":25,\"swaptotal\":26,\"swapfree\":27,\"mapped\":28,"
            "\"vmalloctotal\":29,\"vmallocused\":30,\"vmallocchunk\":31,\"hugepagestotal\":32,"
            "\"hugepagesfree\":33,\"hugepagesize\":34}");
}

TEST(RecordsTest, SwapKeysInDeclaredOrder) {
  // Aggregate initialisation follows the declaration order. The first value is the largest 64-bit
  // unsigned number, and it must be written in full digits; usedPercent 0 is written as a plain 0.
  sysinfo::SwapMemoryRecord r{18446744073709551615u, 2, 3, 0, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(Written(ToJson(r)),
            "{\"total\":18446744073709551615,\"used\":2,\"free\":3,\"usedPercent\":0,\"sin\":4,"
            "\"sout\":5,\"pgin\":6,\"pgout\":7,\"pgfault\":8,\"pgmajfault\":9}");
}

TEST(RecordsTest, HostKeysInDeclaredOrder) {
  sysinfo::HostInfoRecord r{"web-1",    3600,   1700000000,       120,      "linux",  "debian",
                            "debian",   "12.5", "6.1.0-18-amd64", "x86_64", "docker", "guest",
                            "0123-abcd"};
  // Strings are written unchanged, and the integer fields appear without quotes.
  EXPECT_EQ(Written(ToJson(r)),
            "{\"hostname\":\"web-1\",\"uptime\":3600,\"bootTime\":1700000000,\"procs\":120,"
            "\"os\":\"linux\",\"platform\":\"debian\",\"platformFamily\":\"debian\","
            "\"platformVersion\":\"12.5\",\"kernelVersion\":\"6.1.0-18-amd64\","
            "\"kernelArch\":\"x86_64\",\"virtualizationSystem\":\"docker\","
            "\"virtualizationRole\":\"guest\",\"hostid\":\"0123-abcd\"}");
}

}  // namespace
}  // namespace orvane::collector
