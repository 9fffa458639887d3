/*
 * Tests virtualization detection in two halves. GatherVirtualizationEvidence reads probe files
 * under HOST_PROC and HOST_ETC into a VirtualizationEvidence value. DecideVirtualization maps that
 * evidence to a system and role without touching files. VirtualizationCache and
 * CachedVirtualization keep the first probe's result, so tests that point the probes at other
 * directories reset it before and after with detail::ForgetVirtualization.
 */
#include "sysinfo/virtualization.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace orvane::sysinfo {
namespace {

using orvane::testing::FixturePath;
using orvane::testing::ScopedEnv;
using orvane::testing::TempDir;

struct Case {
  const char* label;
  VirtualizationEvidence evidence;
  Virtualization expected;
};

// Starts from default evidence and applies the lambda, so each case sets only the fields it needs.
VirtualizationEvidence With(auto change) {
  VirtualizationEvidence evidence;
  change(evidence);
  return evidence;
}

TEST(DecideVirtualizationTest, Probes) {
  using E = VirtualizationEvidence;
  // Later probes override earlier ones. vserver takes the system but keeps xen's guest role, and a
  // docker cgroup beats a kvm host module. lxc-version counts only when a cgroup file was read,
  // and a coreos os-release turns docker into rkt host. The environ literal is given an explicit
  // length so its NUL separators survive.
  const Case cases[] = {
      {"nothing", {}, {"", ""}},
      {"xen guest", With([](E& e) { e.xen_exists = true; }), {"xen", "guest"}},
      {"xen host",
       With([](E& e) {
         e.xen_exists = true;
         // control_d in the capabilities makes the xen role host instead of guest.
         e.xen_capabilities = "control_d\n";
       }),
       {"xen", "host"}},
      {"kvm host", With([](E& e) { e.modules = "kvm_intel 1 0\nkvm 2 1\n"; }), {"kvm", "host"}},
      {"vbox host", With([](E& e) { e.modules = "vboxdrv 1 0\n"; }), {"vbox", "host"}},
      {"vbox guest", With([](E& e) { e.modules = "vboxguest 1 0\n"; }), {"vbox", "guest"}},
      {"vmware guest", With([](E& e) { e.modules = "vmware_balloon 1 0\n"; }), {"vmware", "guest"}},
      {"kvm guest",
       With([](E& e) { e.cpuinfo = "model name\t: QEMU Virtual CPU version 2.5+\n"; }),
       {"kvm", "guest"}},
      {"virtio sets only the role",
       With([](E& e) { e.pci_devices = "0018 virtio-pci\n"; }),
       {"", "guest"}},
      {"openvz host",
       With([](E& e) {
         e.openvz_bc0_exists = true;
         e.openvz_vz_exists = true;
       }),
       {"openvz", "host"}},
      {"openvz guest", With([](E& e) { e.openvz_vz_exists = true; }), {"openvz", "guest"}},
      {"vserver keeps the role",
       With([](E& e) {
         e.xen_exists = true;
         e.self_status = "VxID:\t40\n";
       }),
       {"linux-vserver", "guest"}},
      {"lxc by environ",
       With([](E& e) { e.init_environ = std::string("A=1\0container=lxc\0", 18); }),
       {"lxc", "guest"}},
      {"lxc by cgroup",
       With([](E& e) { e.self_cgroup = "1:name=systemd:/lxc/c1\n"; }),
       {"lxc", "guest"}},
      {"docker overrides kvm host",
       With([](E& e) {
         e.modules = "kvm 2 1\n";
         e.self_cgroup = "12:pids:/docker/0123\n";
       }),
       {"docker", "guest"}},
      {"rkt",
       With([](E& e) { e.self_cgroup = "1:cpu:/machine.slice/machine-rkt-x\n"; }),
       {"rkt", "guest"}},
      {"lxc-version with a cgroup file",
       With([](E& e) {
         e.self_cgroup = "0::/\n";
         e.lxc_version_exists = true;
       }),
       {"lxc", "host"}},
      {"lxc-version without a cgroup file",
       With([](E& e) { e.lxc_version_exists = true; }),
       {"", ""}},
      {"coreos",
       With([](E& e) {
         e.self_cgroup = "1:cpu:/docker/x\n";
         e.os_release = "ID=\"coreos\"\n";
       }),
       {"rkt", "host"}},
      {"unfinished line is not read",
       With([](E& e) { e.self_cgroup = "1:cpu:/docker/x"; }),
       {"", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecideVirtualization(c.evidence), c.expected) << c.label;
  }
}

TEST(GatherVirtualizationEvidenceTest, ReadsTheRelocatedProcDirectory) {
  ScopedEnv proc("HOST_PROC", FixturePath("host/docker-guest/proc"));
  ScopedEnv etc("HOST_ETC", FixturePath("host/docker-guest/etc"));
  VirtualizationEvidence evidence = GatherVirtualizationEvidence();
  EXPECT_FALSE(evidence.xen_exists);
  // The fixture has no modules file, so the optional stays empty.
  EXPECT_FALSE(evidence.modules);
  EXPECT_EQ(evidence.self_cgroup, "12:pids:/docker/0123abcd\n0::/\n");
  EXPECT_EQ(evidence.init_environ, std::string("PATH=/bin\0HOME=/\0", 17));
  EXPECT_EQ(DecideVirtualization(evidence), (Virtualization{"docker", "guest"}));
}

TEST(VirtualizationCacheTest, FirstResultIsKept) {
  VirtualizationCache cache;
  int probes = 0;
  // The first probe gives an empty result; the cache must keep even that and not probe again.
  auto probe = [&probes] {
    ++probes;
    return probes == 1 ? Virtualization{} : Virtualization{"kvm", "guest"};
  };
  EXPECT_EQ(cache.Get(probe), Virtualization{});
  EXPECT_EQ(cache.Get(probe), Virtualization{});
  EXPECT_EQ(probes, 1);
}

TEST(VirtualizationCacheTest, ConcurrentCallersAllSeeOneResult) {
  VirtualizationCache cache;
  std::atomic<int> probes{0};
  auto probe = [&probes] {
    int n = ++probes;
    return Virtualization{"system" + std::to_string(n), "guest"};
  };
  std::vector<Virtualization> seen(8);
  std::vector<std::thread> threads;
  // Eight threads race on the first Get; each writes only its own slot, and all must see whichever
  // probe result was stored.
  for (auto& slot : seen) threads.emplace_back([&] { slot = cache.Get(probe); });
  for (auto& thread : threads) thread.join();
  for (const auto& v : seen) EXPECT_EQ(v, seen.front());
  EXPECT_EQ(cache.Get(probe), seen.front());
}

TEST(CachedVirtualizationTest, LaterChangesOfTheProbedFilesAreNotSeen) {
  TempDir proc;
  proc.Write("self/cgroup", "12:pids:/docker/0123\n");
  ScopedEnv env("HOST_PROC", proc.path());
  detail::ForgetVirtualization();
  EXPECT_EQ(CachedVirtualization(), (Virtualization{"docker", "guest"}));
  // Rewriting the probed file after the first call must not change the cached result.
  proc.Write("self/cgroup", "1:name=systemd:/lxc/c1\n");
  EXPECT_EQ(CachedVirtualization(), (Virtualization{"docker", "guest"}));
  detail::ForgetVirtualization();
}

}  // namespace
}  // namespace orvane::sysinfo
