#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace orvane::sysinfo {

// One interface's cumulative counters.
struct NicCounters {
  std::string name;
  std::uint64_t bytesRecv = 0;
  std::uint64_t packetsRecv = 0;
  std::uint64_t errin = 0;
  std::uint64_t dropin = 0;
  std::uint64_t fifoin = 0;
  std::uint64_t bytesSent = 0;
  std::uint64_t packetsSent = 0;
  std::uint64_t errout = 0;
  std::uint64_t dropout = 0;
  std::uint64_t fifoout = 0;
};

// The interfaces of a net/dev file's text, in the kernel's order. A number that does not
// parse fails the whole reading.
Result<std::vector<NicCounters>> ParseNetDev(std::string_view text);

// HOST_PROC/net/dev.
Result<std::vector<NicCounters>> InterfaceCounters();

}  // namespace orvane::sysinfo
