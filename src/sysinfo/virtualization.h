#pragma once

#include <functional>
#include <optional>
#include <shared_mutex>
#include <string>

namespace orvane::sysinfo {

// The guessed virtualization system ("kvm", "docker", ...) and role ("host", "guest"), each
// empty when unknown.
struct Virtualization {
  std::string system;
  std::string role;

  bool operator==(const Virtualization&) const = default;
};

// What the probes look at. A text is nullopt when its file does not exist or cannot be read.
struct VirtualizationEvidence {
  bool xen_exists = false;                      // HOST_PROC/xen
  std::optional<std::string> xen_capabilities;  // HOST_PROC/xen/capabilities
  std::optional<std::string> modules;           // HOST_PROC/modules
  std::optional<std::string> cpuinfo;           // HOST_PROC/cpuinfo
  std::optional<std::string> pci_devices;       // HOST_PROC/bus/pci/devices
  bool openvz_bc0_exists = false;               // HOST_PROC/bc/0
  bool openvz_vz_exists = false;                // HOST_PROC/vz
  std::optional<std::string> self_status;       // HOST_PROC/self/status
  std::optional<std::string> init_environ;      // HOST_PROC/1/environ
  std::optional<std::string> self_cgroup;       // HOST_PROC/self/cgroup
  bool lxc_version_exists = false;              // /usr/bin/lxc-version
  std::optional<std::string> os_release;        // HOST_ETC/os-release
};

// Runs the probes in order; a later probe overrides what an earlier one found.
Virtualization DecideVirtualization(const VirtualizationEvidence& evidence);

VirtualizationEvidence GatherVirtualizationEvidence();

namespace detail {
// Lets tests that relocate HOST_PROC probe again.
void ForgetVirtualization();
}  // namespace detail

// Keeps the first result for good: the guess is costly and does not change while the
// process lives. Readers share the lock; a result finished later than another is dropped.
class VirtualizationCache {
 public:
  Virtualization Get(const std::function<Virtualization()>& probe);

 private:
  friend void detail::ForgetVirtualization();

  std::shared_mutex mutex_;
  std::optional<Virtualization> value_;
};

// The process-wide result, probed at the first call.
Virtualization CachedVirtualization();

}  // namespace orvane::sysinfo
