#pragma once

#include <string>
#include <string_view>

namespace orvane::sysinfo {

// The distribution as the Linux Standard Base tools describe it; values are kept exactly as
// given (quotes and leading tabs included).
struct LsbInfo {
  std::string id;
  std::string release;
  std::string codename;
  std::string description;

  bool operator==(const LsbInfo&) const = default;
};

// From the text of the "lsb-release" file (DISTRIB_ID=..., one per line).
LsbInfo ParseLsbReleaseFile(std::string_view text);

// From the combined output of the "lsb_release" program ("Distributor ID:...").
LsbInfo ParseLsbReleaseOutput(std::string_view output);

}  // namespace orvane::sysinfo
