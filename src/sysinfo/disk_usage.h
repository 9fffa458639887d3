#pragma once

#include <cstdint>
#include <string>

#include "util/result.h"

namespace orvane::sysinfo {

// Usage of the filesystem that holds `path`, in bytes. The partition's type is not carried:
// callers take it from the mount table.
struct UsageRecord {
  std::string path;
  std::uint64_t total = 0;
  std::uint64_t free = 0;
  std::uint64_t used = 0;
  double usedPercent = 0;
  std::uint64_t inodesTotal = 0;
  std::uint64_t inodesUsed = 0;
  std::uint64_t inodesFree = 0;
  double inodesUsedPercent = 0;
};

// The statfs(2) figures that the usage is computed from; `bsize` is the unit of the block counts.
struct FilesystemStats {
  std::uint64_t bsize = 0;
  std::uint64_t blocks = 0;
  std::uint64_t bfree = 0;
  std::uint64_t bavail = 0;
  std::uint64_t files = 0;
  std::uint64_t ffree = 0;
};

UsageRecord UsageFromStats(std::string path, const FilesystemStats& stats);

// statfs(2) of `path`; a failure's message is the system's reason ("no such file or directory").
Result<UsageRecord> DiskUsage(const std::string& path);

}  // namespace orvane::sysinfo
