/*
 * Fills the disk parts of a status document. getDiskData asks a usage query for "/", falls back to
 * running df through getDiskInfoFromCommand, and finally writes zeros, logging each fallback to
 * standard output. getAllPartitionsData walks the mount table and lists each mount that is not
 * skipped, with its device, mount point, type and percent. Both produce the same {total, used,
 * free} figures in bytes.
 */
#include "stat/disk.h"

#include <array>
#include <cstdint>

#include "stat/df_output.h"
#include "stat/disk_internal.h"
#include "sysinfo/partitions.h"
#include "util/console.h"
#include "util/subprocess.h"

namespace orvane::collector {
namespace {

// Pseudo and memory filesystems: their figures say nothing about disk space.
constexpr std::array<std::string_view, 12> kSkippedTypes = {
    "devfs",  "tmpfs",   "devtmpfs", "none",    "proc",       "sysfs",
    "cgroup", "cgroup2", "pstore",   "debugfs", "securityfs", "autofs"};

json::Map UsageFigures(std::uint64_t total, std::uint64_t used, std::uint64_t free) {
  // json::Map keys are written sorted, so the JSON reads free, total, used whatever order is given
  // here.
  return json::Map{{"total", total}, {"used", used}, {"free", free}};
}

json::Map PartitionEntry(const sysinfo::PartitionRecord& partition,
                         const sysinfo::UsageRecord& usage) {
  json::Map entry = UsageFigures(usage.total, usage.used, usage.free);
  entry.emplace("device", partition.device);
  entry.emplace("mount", partition.mountpoint);
  entry.emplace("fstype", partition.fstype);
  entry.emplace("percent", usage.usedPercent);
  return entry;
}

}  // namespace

// The usage source is a parameter so that another query can stand in for sysinfo::DiskUsage.
void getDiskData(json::Map& doc, const UsageQuery& usage) {
  auto root = usage("/");
  if (root) {
    doc["disk"] = UsageFigures(root->total, root->used, root->free);
    return;
  }
  WriteStdout("使用disk.Usage获取硬盘信息失败: " + root.error().message + "，尝试备用方法\n");
  auto fallback = getDiskInfoFromCommand("/");
  if (fallback) {
    doc["disk"] = std::move(*fallback);
    WriteStdout("已使用备用方法获取硬盘信息\n");
    return;
  }
  WriteStdout("备用方法也失败: " + fallback.error().message + "，使用默认值\n");
  // Zeros are written rather than leaving the key out, so "disk" is always set.
  doc["disk"] = UsageFigures(0, 0, 0);
}

void getDiskData(json::Map& doc) {
  getDiskData(doc, sysinfo::DiskUsage);
}

Result<json::Map> getDiskInfoFromCommand(const std::string& path) {
  auto output = RunProgram("df", {"-k", "-P", path});
  if (!output) return Error{"执行df命令失败: " + output.error().message};
  return ParseDfOutput(*output);
}

void getAllPartitionsData(json::Map& doc) {
  auto partitions = sysinfo::Partitions();
  if (!partitions) {
    WriteStdout("获取分区信息失败: " + partitions.error().message + "\n");
    return;
  }
  json::Array disks;
  for (const auto& partition : *partitions) {
    // Type names are matched first, so pseudo filesystems are never queried for usage.
    if (shouldSkipFilesystem(partition.fstype)) continue;
    auto usage = sysinfo::DiskUsage(partition.mountpoint);
    if (!usage) {
      WriteStdout("获取分区 " + partition.mountpoint + " 使用情况失败: " + usage.error().message +
                  "\n");
      continue;
    }
    // Mounts reporting zero total bytes are left out, even when their type is not in the skip
    // list.
    if (usage->total == 0) continue;
    disks.emplace_back(PartitionEntry(partition, *usage));
  }
  // Set even when no partition qualifies, as an empty array; only a failure to read the mount
  // table leaves "disks" unset.
  doc["disks"] = std::move(disks);
}

bool shouldSkipFilesystem(std::string_view fstype) {
  // The comparison is exact and case-sensitive against the twelve names.
  for (std::string_view skipped : kSkippedTypes) {
    if (fstype == skipped) return true;
  }
  return false;
}

}  // namespace orvane::collector
