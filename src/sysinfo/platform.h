#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sysinfo/lsb_info.h"

namespace orvane::sysinfo {

struct PlatformInfo {
  std::string platform;
  std::string family;
  std::string version;

  bool operator==(const PlatformInfo&) const = default;
};

// The first release file found in the etc directory: its name ("debian_version",
// "os-release", ...) and its text, nullopt when it exists but cannot be read.
struct ReleaseFile {
  std::string name;
  std::optional<std::string> text;
};

// The distribution from the decisive release file (nullopt when there is none), the LSB
// information and whether /usr/bin/raspi-config exists.
PlatformInfo DecidePlatform(const std::optional<ReleaseFile>& release_file, const LsbInfo& lsb,
                            bool raspi_config_exists);

// "debian" for "ubuntu", "rhel" for "centos", ...; empty for platforms of no known family.
std::string PlatformFamily(std::string_view platform);

// HOST_ETC/lsb-release when it exists, else the lsb_release program when installed.
LsbInfo ReadLsbInfo();

// Reads the release files of HOST_ETC; never fails, unknown values stay empty.
PlatformInfo DetectPlatform();

}  // namespace orvane::sysinfo
