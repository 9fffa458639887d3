/*
 * Pairs two samples of per-interface byte counters by name and occurrence to give per-device and
 * overall traffic. Each device reports its rate since the first sample and its current totals. The
 * overall figures sum every device except "lo".
 */
#include <cstdint>
#include <map>
#include <string>

#include "stat/figures.h"

namespace orvane::collector {
namespace {

using sysinfo::NicCounters;

// A counter that went backwards (interface reset or re-created) counts no traffic.
std::uint64_t Growth(std::uint64_t before, std::uint64_t after) {
  // If a counter drops, for example from 100 to 40, the result is 0 rather than a wrapped unsigned
  // difference.
  return after >= before ? after - before : 0;
}

// Bytes over the nominal half second, as bytes per second.
double Rate(std::uint64_t bytes) {
  // Adding the count to itself doubles it, which turns half a second of bytes into a per-second
  // rate: 300 bytes gives 600.
  return static_cast<double>(bytes) + static_cast<double>(bytes);
}

json::Map InOut(json::Value in, json::Value out) {
  json::Map pair;
  pair.emplace("in", std::move(in));
  pair.emplace("out", std::move(out));
  return pair;
}

}  // namespace

json::Map NetFigures(const std::vector<NicCounters>& first,
                     const std::vector<NicCounters>& second) {
  // For each name, its lines of the first sample in order.
  std::map<std::string_view, std::vector<const NicCounters*>> earlier;
  // The keys are views of first's names and the values point into first, so this map is valid only
  // while first is.
  for (const NicCounters& nic : first) earlier[nic.name].push_back(&nic);
  std::map<std::string_view, size_t> seen;

  json::Map devices;
  std::uint64_t delta_in = 0, delta_out = 0, total_in = 0, total_out = 0;
  for (const NicCounters& now : second) {
    // The occurrence counts earlier lines with this name in second. Two "eth0" lines pair with the
    // first and second "eth0" of the earlier sample in turn.
    size_t occurrence = seen[now.name]++;
    auto partners = earlier.find(now.name);
    // An interface with no partner has a growth of zero.
    const NicCounters* before = partners != earlier.end() && occurrence < partners->second.size()
                                    ? partners->second[occurrence]
                                    : nullptr;
    std::uint64_t grew_in = before != nullptr ? Growth(before->bytesRecv, now.bytesRecv) : 0;
    std::uint64_t grew_out = before != nullptr ? Growth(before->bytesSent, now.bytesSent) : 0;

    json::Map device;
    device.emplace("delta", InOut(Rate(grew_in), Rate(grew_out)));
    device.emplace("total", InOut(now.bytesRecv, now.bytesSent));
    // With a repeated name, the later line replaces the earlier entry under devices, although both
    // lines are added to the sums below.
    devices.insert_or_assign(now.name, std::move(device));

    // Loopback traffic stays under devices but is left out of the overall sums.
    if (now.name != "lo") {
      delta_in += grew_in;
      delta_out += grew_out;
      total_in += now.bytesRecv;
      total_out += now.bytesSent;
    }
  }
  json::Map net;
  net.emplace("devices", std::move(devices));
  net.emplace("delta", InOut(Rate(delta_in), Rate(delta_out)));
  net.emplace("total", InOut(total_in, total_out));
  return net;
}

}  // namespace orvane::collector
