#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace orvane::sysinfo {

struct PartitionRecord {
  std::string device;
  std::string mountpoint;
  std::string fstype;
  std::string opts;
};

// Every line of the mount table of process 1, unfiltered: HOST_PROC/1/mountinfo, or
// HOST_PROC/1/mounts when the former cannot be opened.
Result<std::vector<PartitionRecord>> Partitions();

// The lines of a mountinfo file read from `path` (named in the error for a line without
// exactly one " - "). Mapper devices are resolved under HOST_DEV, /dev/root through
// HOST_SYS/dev/block; a line too short to hold the fields is skipped.
Result<std::vector<PartitionRecord>> ParseMountinfo(std::string_view text, std::string_view path);

// The lines of a mounts file; a line of fewer than four fields is skipped.
std::vector<PartitionRecord> ParseMounts(std::string_view text);

// A mount table field decoded as the body of a double-quoted string literal, which turns the
// kernel's octal escapes ("\040") into their characters; a field that is no valid literal
// body is returned unchanged.
std::string DecodeMountPoint(std::string_view field);

}  // namespace orvane::sysinfo
