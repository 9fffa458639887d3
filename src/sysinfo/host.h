#pragma once

#include <cstdint>
#include <string>

#include "util/result.h"

namespace orvane::sysinfo {

struct HostInfoRecord {
  std::string hostname;
  std::uint64_t uptime = 0;
  std::uint64_t bootTime = 0;
  std::uint64_t procs = 0;
  std::string os;
  std::string platform;
  std::string platformFamily;
  std::string platformVersion;
  std::string kernelVersion;
  std::string kernelArch;
  std::string virtualizationSystem;
  std::string virtualizationRole;
  std::string hostid;
};

Result<HostInfoRecord> HostInfo();

}  // namespace orvane::sysinfo
