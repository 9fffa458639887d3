/*
 * Assembles a HostInfoRecord from uname, the platform and virtualization detectors, the boot time,
 * sysinfo(2) and a count of process directories. HostInfo fills fields in a fixed order and
 * returns the first error it meets, so a later failure discards what was already gathered. Boot
 * time depends on the virtualization result, so that lookup must come first.
 */
#include "sysinfo/host.h"

#include <dirent.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cerrno>
#include <cstring>

#include "sysinfo/boot_time.h"
#include "sysinfo/host_id.h"
#include "sysinfo/host_paths.h"
#include "sysinfo/numbers.h"
#include "sysinfo/platform.h"
#include "sysinfo/text_file.h"
#include "sysinfo/virtualization.h"
#include "util/sys_error.h"

namespace orvane::sysinfo {
namespace {

// A uname field need not be terminated within its array, so strnlen is bounded by the array size
// N.
template <size_t N>
std::string UnameField(const char (&field)[N]) {
  return std::string(field, ::strnlen(field, N));
}

}  // namespace

Result<std::string> HostNameFrom(std::string_view node_name,
                                 const std::function<Result<std::string>()>& read_hostname_file) {
  // An empty node name, or one of 64 bytes or more, falls back to the file. For example, a 70-byte
  // name triggers the read.
  if (!node_name.empty() && node_name.size() <= 63) return std::string(node_name);
  auto text = read_hostname_file();
  if (!text) return text.error();
  std::string name = std::move(*text);
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

Result<std::uint64_t> CountProcesses(const std::string& proc_dir) {
  DIR* dir = ::opendir(proc_dir.c_str());
  if (dir == nullptr) return Error{PathErrorText("open", proc_dir, errno)};
  std::uint64_t count = 0;
  for (;;) {
    // errno is cleared on each round because readdir returns null both at the end and on error.
    // Only a nonzero errno afterwards tells the two apart.
    errno = 0;
    const struct dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    // Only names that parse as unsigned integers count, so entries such as "self" are skipped.
    if (ParseUint64(entry->d_name)) ++count;
  }
  // Saved before closedir, which may overwrite errno.
  int err = errno;
  ::closedir(dir);
  if (err != 0) return Error{PathErrorText("readdirent", proc_dir, err)};
  return count;
}

Result<HostInfoRecord> HostInfo() {
  HostInfoRecord record;
  record.os = "linux";

  struct utsname names;
  bool have_names = ::uname(&names) == 0;
  // Captured right after uname, because the hostname fallback and platform detection run before
  // this error is reported and may change errno.
  int uname_error = errno;
  auto hostname = HostNameFrom(have_names ? UnameField(names.nodename) : std::string(),
                               [] { return ReadTextFile("/proc/sys/kernel/hostname"); });
  if (!hostname) return hostname.error();
  record.hostname = std::move(*hostname);

  PlatformInfo platform = DetectPlatform();
  record.platform = std::move(platform.platform);
  record.platformFamily = std::move(platform.family);
  record.platformVersion = std::move(platform.version);

  // A failed uname still lets the hostname come from the file, but the kernel fields cannot be
  // filled, so the call fails here.
  if (!have_names) return Error{ErrnoText(uname_error)};
  record.kernelVersion = UnameField(names.release);
  record.kernelArch = UnameField(names.machine);

  Virtualization virtualization = CachedVirtualization();
  record.virtualizationSystem = virtualization.system;
  record.virtualizationRole = virtualization.role;

  auto boot_time = BootTime(virtualization);
  if (!boot_time) return boot_time.error();
  record.bootTime = *boot_time;

  struct sysinfo info;
  if (::sysinfo(&info) != 0) return Error{ErrnoText(errno)};
  record.uptime = static_cast<std::uint64_t>(info.uptime);

  auto procs = CountProcesses(HostProc());
  if (!procs) return procs.error();
  record.procs = *procs;

  // Never fails the call; an empty string when no source is usable.
  record.hostid = ReadHostId();
  return record;
}

}  // namespace orvane::sysinfo
