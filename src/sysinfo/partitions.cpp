/*
 * Reads the mount table of process 1 into PartitionRecords. Partitions prefers mountinfo and uses
 * the older mounts format only when mountinfo cannot be read. ParseMountinfo splits each line at
 * its one " - " separator and decodes the mount point. It also replaces mapper and /dev/root
 * device names with names found through the host's device and sysfs trees.
 */
#include "sysinfo/partitions.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "sysinfo/host_paths.h"
#include "sysinfo/text_file.h"
#include "sysinfo/white_space.h"
#include "util/sys_error.h"

namespace orvane::sysinfo {
namespace {

constexpr std::string_view kSeparator = " - ";

std::string RemoveAll(std::string text, std::string_view from) {
  // The search restarts at the erase position because the rest of the text has shifted left:
  // "/dev/mapper/vg-root" becomes "/mapper/vg-root".
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.erase(at, from.size());
  }
  return text;
}

// A device-mapper name such as /dev/mapper/vg-root means little to people; its node (dm-0)
// is what other tools show.
std::string ResolveMapperDevice(const std::string& device) {
  std::string link = HostDev(RemoveAll(device, "/dev"));
  char resolved[PATH_MAX];
  // realpath follows the link under HOST_DEV; when it fails, the mapper name is kept.
  if (::realpath(link.c_str(), resolved) == nullptr) return device;
  return resolved;
}

std::string LastPathElement(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  if (path == "/") return "/";
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// /dev/root is only the kernel's name for the boot device; the block device link of its
// major:minor number gives the real one.
Result<std::string> ResolveRootDevice(std::string_view major_minor) {
  std::string link = HostSys("dev/block/" + std::string(major_minor));
  char target[PATH_MAX];
  ssize_t n = ::readlink(link.c_str(), target, sizeof target);
  if (n < 0) return Error{PathErrorText("readlink", link, errno)};
  // readlink does not terminate its output, so only the n bytes it reports are used.
  return "/dev/" + LastPathElement(std::string_view(target, static_cast<size_t>(n)));
}

}  // namespace

Result<std::vector<PartitionRecord>> ParseMountinfo(std::string_view text, std::string_view path) {
  std::vector<PartitionRecord> partitions;
  for (std::string_view line : CompleteLines(text)) {
    size_t cut = line.find(kSeparator);
    if (cut == std::string_view::npos ||
        line.find(kSeparator, cut + kSeparator.size()) != std::string_view::npos) {
      return Error{"found invalid mountinfo line in file " + std::string(path) + ": " +
                   std::string(line) + " "};
    }
    auto mount = SplitWhiteSpace(line.substr(0, cut));
    auto source = SplitWhiteSpace(line.substr(cut + kSeparator.size()));
    // Example: "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw" yields major:minor
    // 98:0, mount point /mnt2, options rw,noatime, type ext3 and device /dev/root.
    if (mount.size() < 6 || source.size() < 2) continue;

    PartitionRecord record;
    record.device = std::string(source[1]);
    record.mountpoint = DecodeMountPoint(mount[4]);
    record.fstype = std::string(source[0]);
    record.opts = std::string(mount[5]);
    if (record.device.starts_with("/dev/mapper/")) {
      record.device = ResolveMapperDevice(record.device);
    }
    if (record.device == "/dev/root") {
      auto device = ResolveRootDevice(mount[2]);
      // A /dev/root that cannot be resolved fails the whole table, not just this line.
      if (!device) return device.error();
      record.device = std::move(*device);
    }
    partitions.push_back(std::move(record));
  }
  return partitions;
}

std::vector<PartitionRecord> ParseMounts(std::string_view text) {
  std::vector<PartitionRecord> partitions;
  for (std::string_view line : CompleteLines(text)) {
    auto fields = SplitWhiteSpace(line);
    if (fields.size() < 4) continue;
    partitions.push_back({std::string(fields[0]), DecodeMountPoint(fields[1]),
                          std::string(fields[2]), std::string(fields[3])});
  }
  return partitions;
}

Result<std::vector<PartitionRecord>> Partitions() {
  std::string mountinfo_path = HostProc("1/mountinfo");
  // Any failure to read mountinfo, not only a missing file, leads to mounts; only the mounts error
  // is returned.
  if (auto text = ReadTextFile(mountinfo_path)) return ParseMountinfo(*text, mountinfo_path);
  auto text = ReadTextFile(HostProc("1/mounts"));
  if (!text) return text.error();
  return ParseMounts(*text);
}

}  // namespace orvane::sysinfo
