/*
 * Guesses which virtualization system the process runs under and whether it is the host or a
 * guest, from files under the host's proc and etc directories. GatherVirtualizationEvidence reads
 * every probed file into a VirtualizationEvidence record, and DecideVirtualization turns that
 * record into a result without touching files, so it can be fed a hand-built record.
 * VirtualizationCache keeps the first result behind a shared mutex. CachedVirtualization ties
 * gathering, deciding and caching together, and detail::ForgetVirtualization clears the cache so
 * the next call probes again.
 */
#include "sysinfo/virtualization.h"

#include <mutex>

#include "sysinfo/file_probe.h"
#include "sysinfo/host_paths.h"
#include "sysinfo/os_release.h"
#include "sysinfo/text_file.h"

namespace orvane::sysinfo {
namespace {

// A missing or unreadable file never matches. Only lines ending in a line feed are searched, so an
// unterminated last piece is ignored. The needle is a substring match, so "kvm" also matches a
// line holding "kvm_intel".
bool HasLineWith(const std::optional<std::string>& text, std::string_view needle) {
  if (!text) return false;
  for (std::string_view line : CompleteLines(*text)) {
    if (line.find(needle) != std::string_view::npos) return true;
  }
  return false;
}

// A function-local static is built on first use with thread-safe initialization. This one object
// is shared by CachedVirtualization and ForgetVirtualization.
VirtualizationCache& ProcessCache() {
  static VirtualizationCache cache;
  return cache;
}

}  // namespace

// Each check may overwrite what earlier ones set, so the order decides the winner. For example, a
// "kvm" module line sets kvm/host, but a "QEMU Virtual CPU" line in cpuinfo then turns it into
// kvm/guest.
Virtualization DecideVirtualization(const VirtualizationEvidence& e) {
  Virtualization v;
  auto set = [&v](const char* system, const char* role) {
    v.system = system;
    v.role = role;
  };
  if (e.xen_exists) {
    set("xen", HasLineWith(e.xen_capabilities, "control_d") ? "host" : "guest");
  }
  // Only the first module name in this chain that matches counts; a "kvm" line hides any vbox or
  // vmware line.
  if (HasLineWith(e.modules, "kvm")) {
    set("kvm", "host");
  } else if (HasLineWith(e.modules, "vboxdrv")) {
    set("vbox", "host");
  } else if (HasLineWith(e.modules, "vboxguest")) {
    set("vbox", "guest");
  } else if (HasLineWith(e.modules, "vmware")) {
    set("vmware", "guest");
  }
  if (HasLineWith(e.cpuinfo, "QEMU Virtual CPU") ||
      HasLineWith(e.cpuinfo, "Common KVM processor") ||
      HasLineWith(e.cpuinfo, "Common 32-bit KVM processor")) {
    set("kvm", "guest");
  }
  // Only the role changes. With nothing found earlier, the system stays empty and the role becomes
  // "guest".
  if (HasLineWith(e.pci_devices, "virtio-pci")) v.role = "guest";
  if (e.openvz_bc0_exists) {
    set("openvz", "host");
  } else if (e.openvz_vz_exists) {
    set("openvz", "guest");
  }
  if (HasLineWith(e.self_status, "s_context:") || HasLineWith(e.self_status, "VxID:")) {
    // Only the system is set, so the role found by an earlier check is kept.
    v.system = "linux-vserver";
  }
  // PID 1's environment is one block of NUL-separated entries, not lines, so the whole text is
  // searched instead of using HasLineWith.
  if (e.init_environ && e.init_environ->find("container=lxc") != std::string::npos) {
    set("lxc", "guest");
  }
  if (e.self_cgroup) {
    if (HasLineWith(e.self_cgroup, "lxc")) {
      set("lxc", "guest");
    } else if (HasLineWith(e.self_cgroup, "docker")) {
      set("docker", "guest");
    } else if (HasLineWith(e.self_cgroup, "machine-rkt")) {
      set("rkt", "guest");
    } else if (e.lxc_version_exists) {
      set("lxc", "host");
    }
  }
  // The value must equal "coreos" exactly; when it does, this overrides everything found before.
  if (e.os_release && OsReleaseValue(*e.os_release, "ID") == "coreos") set("rkt", "host");
  return v;
}

// Each probe runs regardless of what the others found, except the capabilities file, which is read
// only when the xen directory exists.
VirtualizationEvidence GatherVirtualizationEvidence() {
  VirtualizationEvidence e;
  e.xen_exists = PathExists(HostProc("xen"));
  if (e.xen_exists) e.xen_capabilities = TextIfReadable(HostProc("xen/capabilities"));
  e.modules = TextIfReadable(HostProc("modules"));
  e.cpuinfo = TextIfReadable(HostProc("cpuinfo"));
  e.pci_devices = TextIfReadable(HostProc("bus/pci/devices"));
  e.openvz_bc0_exists = PathExists(HostProc("bc/0"));
  e.openvz_vz_exists = PathExists(HostProc("vz"));
  e.self_status = TextIfReadable(HostProc("self/status"));
  e.init_environ = TextIfReadable(HostProc("1/environ"));
  e.self_cgroup = TextIfReadable(HostProc("self/cgroup"));
  // An absolute path on the running filesystem, not one relocated through HostProc.
  e.lxc_version_exists = PathExists("/usr/bin/lxc-version");
  e.os_release = TextIfReadable(HostEtc("os-release"));
  return e;
}

// The fast path returns under a shared lock. The probe runs with no lock held, so several threads
// may probe at once. The first one to take the exclusive lock stores its result, and later ones
// return that stored value instead of their own.
Virtualization VirtualizationCache::Get(const std::function<Virtualization()>& probe) {
  {
    std::shared_lock lock(mutex_);
    if (value_) return *value_;
  }
  Virtualization probed = probe();
  std::unique_lock lock(mutex_);
  if (!value_) value_ = std::move(probed);
  return *value_;
}

Virtualization CachedVirtualization() {
  return ProcessCache().Get([] { return DecideVirtualization(GatherVirtualizationEvidence()); });
}

namespace detail {
// Takes the exclusive lock so a concurrent Get never reads a half-reset value.
void ForgetVirtualization() {
  VirtualizationCache& cache = ProcessCache();
  std::unique_lock lock(cache.mutex_);
  cache.value_.reset();
}
}  // namespace detail

}  // namespace orvane::sysinfo
