#include "sysinfo/disk_usage.h"

#include <sys/vfs.h>

#include <cerrno>
#include <utility>

#include "util/sys_error.h"

namespace orvane::sysinfo {

UsageRecord UsageFromStats(std::string path, const FilesystemStats& stats) {
  UsageRecord usage;
  usage.path = std::move(path);
  usage.total = stats.blocks * stats.bsize;
  // Free is what an unprivileged user may still write, so the blocks kept for root are left out.
  usage.free = stats.bavail * stats.bsize;
  usage.inodesTotal = stats.files;
  usage.inodesFree = stats.ffree;
  // Figures that contradict each other say nothing reliable about use.
  if (stats.files < stats.ffree) return usage;

  usage.inodesUsed = stats.files - stats.ffree;
  usage.used = (stats.blocks - stats.bfree) * stats.bsize;
  if (stats.files != 0) {
    usage.inodesUsedPercent =
        static_cast<double>(usage.inodesUsed) / static_cast<double>(stats.files) * 100;
  }
  // Reserved blocks count neither as used nor as free, as df shows them.
  std::uint64_t usable = usage.used + usage.free;
  if (usable != 0) {
    usage.usedPercent = static_cast<double>(usage.used) / static_cast<double>(usable) * 100;
  }
  return usage;
}

Result<UsageRecord> DiskUsage(const std::string& path) {
  struct statfs raw {};
  int rc;
  do {
    rc = ::statfs(path.c_str(), &raw);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return Error{ErrnoText(errno)};

  FilesystemStats stats;
  stats.bsize = static_cast<std::uint64_t>(raw.f_bsize);
  stats.blocks = raw.f_blocks;
  stats.bfree = raw.f_bfree;
  stats.bavail = raw.f_bavail;
  stats.files = raw.f_files;
  stats.ffree = raw.f_ffree;
  return UsageFromStats(path, stats);
}

}  // namespace orvane::sysinfo
