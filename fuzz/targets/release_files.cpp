#include <cstdint>
#include <string>

#include "sysinfo/platform.h"

// The first byte picks the release file; the rest is its text and also the LSB information.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const kNames[] = {"oracle-release", "enterprise-release", "slackware-version",
                                       "debian_version", "redhat-release",     "system-release",
                                       "gentoo-release", "SuSE-release",       "arch-release",
                                       "alpine-release", "os-release"};
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  orvane::sysinfo::ReleaseFile file{kNames[data[0] % std::size(kNames)], text};
  orvane::sysinfo::LsbInfo lsb = orvane::sysinfo::ParseLsbReleaseFile(text);
  orvane::sysinfo::DecidePlatform(file, lsb, data[0] & 0x80);
  return 0;
}
