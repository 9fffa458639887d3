#include "sysinfo/host.h"

namespace orvane::sysinfo {

Result<HostInfoRecord> HostInfo() { return HostInfoRecord{}; }

}  // namespace orvane::sysinfo
