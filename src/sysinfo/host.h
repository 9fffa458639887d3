#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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

// The uname node name when it can be a host name (1 to 63 bytes); otherwise the text of the
// kernel's hostname file, asked for only then, without one trailing newline.
Result<std::string> HostNameFrom(std::string_view node_name,
                                 const std::function<Result<std::string>()>& read_hostname_file);

// The entries of the directory whose names are process ids.
Result<std::uint64_t> CountProcesses(const std::string& proc_dir);

}  // namespace orvane::sysinfo
