/*
 * Turns the sysinfo memory, swap and host records into JSON records for the collector's snapshot,
 * with one ToJson overload per record type. Each overload adds the record's fields under fixed
 * keys through chained Add calls and returns the filled record. The keys are the names clients
 * read, so renaming one changes the reported document.
 */
#include "stat/records.h"

namespace orvane::collector {

// Values go in as the record holds them. Byte figures stay in bytes, while hugepagestotal and
// hugepagesfree stay page counts, as the meminfo parser stores them.
json::Record ToJson(const sysinfo::VirtualMemoryRecord& r) {
  json::Record record;
  record.Add("total", r.total)
      .Add("available", r.available)
      .Add("used", r.used)
      .Add("usedPercent", r.usedPercent)
      .Add("free", r.free)
      .Add("active", r.active)
      .Add("inactive", r.inactive)
      .Add("wired", r.wired)
      .Add("laundry", r.laundry)
      .Add("buffers", r.buffers)
      .Add("cached", r.cached)
      .Add("writeback", r.writeback)
      .Add("dirty", r.dirty)
      .Add("writebacktmp", r.writebacktmp)
      .Add("shared", r.shared)
      .Add("slab", r.slab)
      .Add("sreclaimable", r.sreclaimable)
      .Add("sunreclaim", r.sunreclaim)
      .Add("pagetables", r.pagetables)
      .Add("swapcached", r.swapcached)
      .Add("commitlimit", r.commitlimit)
      .Add("committedas", r.committedas)
      .Add("hightotal", r.hightotal)
      .Add("highfree", r.highfree)
      .Add("lowtotal", r.lowtotal)
      .Add("lowfree", r.lowfree)
      .Add("swaptotal", r.swaptotal)
      .Add("swapfree", r.swapfree)
      .Add("mapped", r.mapped)
      .Add("vmalloctotal", r.vmalloctotal)
      .Add("vmallocused", r.vmallocused)
      .Add("vmallocchunk", r.vmallocchunk)
      .Add("hugepagestotal", r.hugepagestotal)
      .Add("hugepagesfree", r.hugepagesfree)
      .Add("hugepagesize", r.hugepagesize);
  return record;
}

// Same pattern for swap: the sizes and usedPercent, then the six paging counters, each under its
// member's name.
json::Record ToJson(const sysinfo::SwapMemoryRecord& r) {
  json::Record record;
  record.Add("total", r.total)
      .Add("used", r.used)
      .Add("free", r.free)
      .Add("usedPercent", r.usedPercent)
      .Add("sin", r.sin)
      .Add("sout", r.sout)
      .Add("pgin", r.pgin)
      .Add("pgout", r.pgout)
      .Add("pgfault", r.pgfault)
      .Add("pgmajfault", r.pgmajfault);
  return record;
}

// hostid is an empty string when no identifier source was usable. bootTime is in Unix seconds, as
// HostInfo fills it.
json::Record ToJson(const sysinfo::HostInfoRecord& r) {
  json::Record record;
  record.Add("hostname", r.hostname)
      .Add("uptime", r.uptime)
      .Add("bootTime", r.bootTime)
      .Add("procs", r.procs)
      .Add("os", r.os)
      .Add("platform", r.platform)
      .Add("platformFamily", r.platformFamily)
      .Add("platformVersion", r.platformVersion)
      .Add("kernelVersion", r.kernelVersion)
      .Add("kernelArch", r.kernelArch)
      .Add("virtualizationSystem", r.virtualizationSystem)
      .Add("virtualizationRole", r.virtualizationRole)
      .Add("hostid", r.hostid);
  return record;
}

}  // namespace orvane::collector
