/*
 * Works out the Linux distribution's name, family and version. DetectPlatform gathers LSB data,
 * takes the first existing release file in kReleaseFiles order and passes both to DecidePlatform.
 * DecidePlatform picks a per-file rule in FromReleaseFile or, when there is no release file, uses
 * the LSB id. The family is then looked up from the platform name through the Families table.
 */
#include "sysinfo/platform.h"

#include <vector>

#include "sysinfo/file_probe.h"
#include "sysinfo/host_paths.h"
#include "sysinfo/lsb_release.h"
#include "sysinfo/os_release.h"
#include "sysinfo/split_text.h"
#include "sysinfo/text_file.h"

namespace orvane::sysinfo {
namespace {

// In the order of precedence: the first one present decides.
constexpr std::string_view kReleaseFiles[] = {
    "oracle-release", "enterprise-release", "slackware-version", "debian_version",
    "redhat-release", "system-release",     "gentoo-release",    "SuSE-release",
    "arch-release",   "alpine-release",     "os-release",
};

struct FamilyMembers {
  std::string_view family;
  std::vector<std::string_view> platforms;
};

// Built once, on the first call, and shared by every later lookup.
const std::vector<FamilyMembers>& Families() {
  static const std::vector<FamilyMembers> families = {
      {"debian", {"debian", "ubuntu", "linuxmint", "raspbian"}},
      {"fedora", {"fedora"}},
      {"rhel",
       {"oracle", "centos", "redhat", "scientific", "amazon", "xenserver", "cloudlinux",
        "ibm_powerkvm", "rocky"}},
      {"suse",
       {"suse", "opensuse", "opensuse-leap", "opensuse-tumbleweed", "opensuse-tumbleweed-kubic",
        "sles", "sled", "caasp"}},
      {"gentoo", {"gentoo"}},
      {"slackware", {"slackware"}},
      {"arch", {"arch"}},
      {"exherbo", {"exherbo"}},
      {"alpine", {"alpine"}},
      {"coreos", {"coreos"}},
      {"solus", {"solus"}},
  };
  return families;
}

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kDigitsAndDots = "0123456789.";

// The run of `chars` right after the first occurrence of `prefix` that is followed by one of
// `first_chars`; nullopt when there is none.
std::optional<std::string> RunAfter(std::string_view text, std::string_view prefix,
                                    std::string_view first_chars, std::string_view chars) {
  // Each later search starts one past the last match, so overlapping occurrences are still tried.
  // Example: "centos linux release 7.9.2009 (core)" with prefix "release ", digits as first_chars
  // and digits and dots as chars gives "7.9.2009". When the run reaches the end, find_first_not_of
  // gives npos and substr stops at the text's end.
  for (size_t at = text.find(prefix); at != std::string_view::npos;
       at = text.find(prefix, at + 1)) {
    size_t start = at + prefix.size();
    if (start >= text.size() || first_chars.find(text[start]) == std::string_view::npos) {
      continue;
    }
    size_t end = text.find_first_not_of(chars, start);
    return std::string(text.substr(start, end - start));
  }
  return std::nullopt;
}

// The lines concatenated without separator, in lower case: the form the style rules read.
std::string Joined(const std::vector<std::string_view>& lines) {
  std::string joined;
  for (std::string_view line : lines) joined += line;
  return LowerAscii(joined);
}

std::string RedHatVersion(const std::string& joined) {
  // A rawhide release has no number; otherwise the version is the run after "release ", or empty.
  if (joined.find("rawhide") != std::string::npos) return "rawhide";
  return RunAfter(joined, "release ", kDigits, kDigitsAndDots).value_or("");
}

std::string RedHatPlatform(const std::string& joined) {
  if (joined.find("red hat") != std::string::npos) return "redhat";
  // Without "red hat", the first word of the lowered text names the platform: "centos linux
  // release 7" gives "centos". Text with no space is returned whole.
  return joined.substr(0, joined.find(' '));
}

std::string SuseVersion(const std::vector<std::string_view>& lines) {
  std::string version;
  for (std::string_view line : lines) {
    // This reads the raw lines, so the keys are matched case-sensitively. PATCHLEVEL appends to
    // what VERSION set: "VERSION = 12" then "PATCHLEVEL = 3" gives "12.3", while a VERSION line
    // after PATCHLEVEL overwrites it.
    if (auto number = RunAfter(line, "VERSION = ", kDigitsAndDots, kDigitsAndDots)) {
      version = *number;
    } else if (auto patch = RunAfter(line, "PATCHLEVEL = ", kDigits, kDigits)) {
      version += "." + *patch;
    }
  }
  return version;
}

std::string SlackwareVersion(std::string joined) {
  constexpr std::string_view kName = "slackware ";
  // The text is already lower case, so "Slackware 15.0" arrives as "slackware 15.0" and leaves
  // "15.0".
  if (size_t at = joined.find(kName); at != std::string::npos) joined.erase(at, kName.size());
  return joined;
}

std::string FirstLine(const std::vector<std::string_view>& lines) {
  return lines.empty() ? std::string() : std::string(lines.front());
}

PlatformInfo FromLsbId(const LsbInfo& lsb) {
  // An empty LSB id leaves every field empty; four ids get fixed names, and the others are only
  // lowered.
  if (lsb.id.empty()) return {};
  std::string platform;
  if (lsb.id == "RedHat") {
    platform = "redhat";
  } else if (lsb.id == "Amazon") {
    platform = "amazon";
  } else if (lsb.id == "ScientificSL") {
    platform = "scientific";
  } else if (lsb.id == "XenServer") {
    platform = "xenserver";
  } else {
    platform = LowerAscii(lsb.id);
  }
  return {platform, "", lsb.release};
}

PlatformInfo FromDebianVersion(const std::vector<std::string_view>& lines, const LsbInfo& lsb,
                               bool raspi_config_exists) {
  if (lsb.id == "Ubuntu") return {"ubuntu", "", lsb.release};
  if (lsb.id == "LinuxMint") return {"linuxmint", "", lsb.release};
  // Ubuntu and Linux Mint take their version from LSB; otherwise the first line of debian_version
  // is the version.
  return {raspi_config_exists ? "raspbian" : "debian", "", FirstLine(lines)};
}

PlatformInfo FromReleaseFile(const ReleaseFile& file, const LsbInfo& lsb,
                             bool raspi_config_exists) {
  const std::string& name = file.name;
  // An unreadable file reads as empty text, so most rules still return their platform with an
  // empty version; only SuSE-release then returns nothing.
  const std::string text = file.text.value_or("");
  const auto lines = CompleteLines(text);
  const std::string joined = Joined(lines);
  if (name == "oracle-release" || name == "enterprise-release") {
    return {"oracle", "", RedHatVersion(joined)};
  }
  if (name == "slackware-version") return {"slackware", "", SlackwareVersion(joined)};
  if (name == "debian_version") return FromDebianVersion(lines, lsb, raspi_config_exists);
  if (name == "redhat-release" || name == "system-release") {
    return {RedHatPlatform(joined), "", RedHatVersion(joined)};
  }
  if (name == "gentoo-release") return {"gentoo", "", RedHatVersion(joined)};
  if (name == "SuSE-release") {
    if (!file.text) return {};
    bool open = joined.find("opensuse") != std::string::npos;
    return {open ? "opensuse" : "suse", "", SuseVersion(lines)};
  }
  if (name == "arch-release") return {"arch", "", lsb.release};
  if (name == "alpine-release") return {"alpine", "", FirstLine(lines)};
  // os-release is the last name in kReleaseFiles and falls through to here, reading ID and VERSION
  // from the text as written, not lowered.
  return {OsReleaseValue(text, "ID"), "", OsReleaseValue(text, "VERSION")};
}

}  // namespace

std::string PlatformFamily(std::string_view platform) {
  for (const auto& members : Families()) {
    for (std::string_view member : members.platforms) {
      if (member == platform) return std::string(members.family);
    }
  }
  return {};
}

PlatformInfo DecidePlatform(const std::optional<ReleaseFile>& release_file, const LsbInfo& lsb,
                            bool raspi_config_exists) {
  PlatformInfo info =
      release_file ? FromReleaseFile(*release_file, lsb, raspi_config_exists) : FromLsbId(lsb);
  // The family is set here on every path, replacing the empty one the rules return.
  info.family = PlatformFamily(info.platform);
  return info;
}

LsbInfo ReadLsbInfo() {
  std::string lsb_file = HostEtc("lsb-release");
  // An lsb-release file that exists but cannot be read gives empty information, and the
  // lsb_release program is not tried.
  if (PathExists(lsb_file)) {
    auto text = ReadTextFile(lsb_file);
    return text ? ParseLsbReleaseFile(*text) : LsbInfo{};
  }
  if (PathExists("/usr/bin/lsb_release")) return CachedLsbRelease();
  return {};
}

PlatformInfo DetectPlatform() {
  LsbInfo lsb = ReadLsbInfo();
  std::optional<ReleaseFile> release_file;
  for (std::string_view name : kReleaseFiles) {
    std::string path = HostEtc(name);
    // The first file that exists wins even when it is unreadable; later names are not consulted.
    if (!PathExists(path)) continue;
    release_file = ReleaseFile{std::string(name), TextIfReadable(path)};
    break;
  }
  return DecidePlatform(release_file, lsb, PathExists("/usr/bin/raspi-config"));
}

}  // namespace orvane::sysinfo
