#include "sysinfo/platform.h"

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "sysinfo/lsb_info.h"
#include "sysinfo/os_release.h"

namespace orvane::sysinfo {
namespace {

using orvane::testing::FixturePath;
using orvane::testing::ScopedEnv;
using orvane::testing::TempDir;

struct PlatformCase {
  const char* label;
  std::optional<ReleaseFile> file;
  LsbInfo lsb;
  bool raspi_config;
  PlatformInfo expected;
};

ReleaseFile File(const char* name, const char* text) {
  return {name, std::string(text)};
}
ReleaseFile Unreadable(const char* name) {
  return {name, std::nullopt};
}
LsbInfo Lsb(const char* id, const char* release) {
  return {id, release, "", ""};
}

// The first eight kinds of row cover lsb-driven decisions. A matching lsb id (Ubuntu, LinuxMint,
// Arch) replaces the platform and version in lowercase. With no release file, the lsb id alone
// decides: RedHat maps to redhat and ScientificSL to scientific, both in the rhel family. Other
// ids become their lowercase name, and that name is also the family. With neither a file nor lsb
// values, every field is empty.
TEST(DecidePlatformTest, ReleaseFilesAndLsbIds) {
  // Release-file parsing shown by these rows. os-release values lose one pair of quotes, but a
  // lone quote is kept, and VERSION=x=y gives "x". debian_version gives its first line, and
  // raspi_config turns debian into raspbian. redhat-style versions are the first digit-led word
  // after a "release" word, and Rawhide gives "rawhide". SUSE adds PATCHLEVEL, as in 11.4.
  // alpine-release needs a complete line. An unreadable debian_version still gives debian, but an
  // unreadable redhat or SuSE file gives nothing.
  const PlatformCase cases[] = {
      {"os-release with quotes",
       File("os-release", "NAME=\"OpenWrt\"\nID=\"openwrt\"\nVERSION=\"23.05.2\"\n"),
       {},
       false,
       {"openwrt", "", "23.05.2"}},
      {"os-release single quote char",
       File("os-release", "ID=\"\nVERSION=x=y\n"),
       {},
       false,
       {"\"", "", "x"}},
      {"debian",
       File("debian_version", "12.5\nignored\n"),
       {},
       false,
       {"debian", "debian", "12.5"}},
      {"raspbian", File("debian_version", "12.5\n"), {}, true, {"raspbian", "debian", "12.5"}},
      {"ubuntu",
       File("debian_version", "bookworm/sid\n"),
       Lsb("Ubuntu", "22.04"),
       true,
       {"ubuntu", "debian", "22.04"}},
      {"linuxmint",
       File("debian_version", "bookworm/sid\n"),
       Lsb("LinuxMint", "21.3"),
       false,
       {"linuxmint", "debian", "21.3"}},
      {"debian unreadable", Unreadable("debian_version"), {}, false, {"debian", "debian", ""}},
      {"centos",
       File("redhat-release", "CentOS Linux release 7.9.2009 (Core)\n"),
       {},
       false,
       {"centos", "rhel", "7.9.2009"}},
      {"red hat",
       File("redhat-release", "Red Hat Enterprise Linux Server release 7.2 (Maipo)\n"),
       {},
       false,
       {"redhat", "rhel", "7.2"}},
      {"rawhide",
       File("redhat-release", "Fedora release 41 (Rawhide)\n"),
       {},
       false,
       {"fedora", "fedora", "rawhide"}},
      {"release without digits first",
       File("system-release", "Amazon Linux release v release 2\n"),
       {},
       false,
       {"amazon", "rhel", "2"}},
      {"redhat unreadable", Unreadable("redhat-release"), {}, false, {"", "", ""}},
      {"oracle",
       File("oracle-release", "Oracle Linux Server release 8.6\n"),
       {},
       false,
       {"oracle", "rhel", "8.6"}},
      {"enterprise",
       File("enterprise-release", "Enterprise Linux release 5.11\n"),
       {},
       false,
       {"oracle", "rhel", "5.11"}},
      {"gentoo",
       File("gentoo-release", "Gentoo Base System release 2.14\n"),
       {},
       false,
       {"gentoo", "gentoo", "2.14"}},
      {"opensuse",
       File("SuSE-release", "openSUSE 13.1 (x86_64)\nVERSION = 13.1\nCODENAME = x\n"),
       {},
       false,
       {"opensuse", "suse", "13.1"}},
      {"sles",
       File("SuSE-release",
            "SUSE Linux Enterprise Server 11 (x86_64)\nVERSION = 11\n"
            "PATCHLEVEL = 4\n"),
       {},
       false,
       {"suse", "suse", "11.4"}},
      {"suse unreadable", Unreadable("SuSE-release"), {}, false, {"", "", ""}},
      {"slackware",
       File("slackware-version", "Slackware 15.0\n"),
       {},
       false,
       {"slackware", "slackware", "15.0"}},
      {"arch",
       File("arch-release", ""),
       Lsb("Arch", "rolling"),
       false,
       {"arch", "arch", "rolling"}},
      {"alpine", File("alpine-release", "3.19.1\n"), {}, false, {"alpine", "alpine", "3.19.1"}},
      {"alpine without line feed",
       File("alpine-release", "3.19.1"),
       {},
       false,
       {"alpine", "alpine", ""}},
      {"no file, RedHat", std::nullopt, Lsb("RedHat", "9.3"), false, {"redhat", "rhel", "9.3"}},
      {"no file, ScientificSL",
       std::nullopt,
       Lsb("ScientificSL", "7"),
       false,
       {"scientific", "rhel", "7"}},
      {"no file, other id", std::nullopt, Lsb("Solus", "4.5"), false, {"solus", "solus", "4.5"}},
      {"nothing", std::nullopt, {}, false, {"", "", ""}},
  };
  // The label names the failing row, since table rows share one test.
  for (const auto& c : cases) {
    EXPECT_EQ(DecidePlatform(c.file, c.lsb, c.raspi_config), c.expected) << c.label;
  }
}

// Matching is by exact name, so "Debian" and any unknown name map to an empty family.
TEST(PlatformFamilyTest, MapsPlatformsToFamilies) {
  const std::pair<const char*, const char*> cases[] = {
      {"raspbian", "debian"},
      {"fedora", "fedora"},
      {"rocky", "rhel"},
      {"ibm_powerkvm", "rhel"},
      {"opensuse-leap", "suse"},
      {"caasp", "suse"},
      {"exherbo", "exherbo"},
      {"coreos", "coreos"},
      {"openwrt", ""},
      {"", ""},
      {"Debian", ""},
  };
  for (const auto& [platform, family] : cases) {
    EXPECT_EQ(PlatformFamily(platform), family) << platform;
  }
}

// Lines without key=value are ignored and values keep any quotes.
TEST(LsbInfoTest, FileValuesKeepTheirQuotes) {
  LsbInfo info = ParseLsbReleaseFile(
      "DISTRIB_ID=Ubuntu\nDISTRIB_RELEASE=22.04\nDISTRIB_CODENAME=jammy\n"
      "DISTRIB_DESCRIPTION=\"Ubuntu 22.04.4 LTS\"\nnoise\n");
  EXPECT_EQ(info, (LsbInfo{"Ubuntu", "22.04", "jammy", "\"Ubuntu 22.04.4 LTS\""}));
}

// Each line is split at the colon and the rest is kept with its tab; the last line is read even
// without a line feed.
TEST(LsbInfoTest, ProgramOutputValuesAreTheSecondPieceUnchanged) {
  LsbInfo info = ParseLsbReleaseOutput(
      "No LSB modules are available.\nDistributor ID:\tDebian\nDescription:\tDebian 12\n"
      "Release:\t12\nCodename:\tbookworm");
  EXPECT_EQ(info, (LsbInfo{"\tDebian", "\t12", "\tbookworm", "\tDebian 12"}));
}

// The last ID line wins and one outer pair of quotes is removed; ID_LIKE is a different key, so it
// does not match ID.
TEST(OsReleaseValueTest, LastValueWithOnePairOfQuotesRemoved) {
  EXPECT_EQ(OsReleaseValue("ID=a\nID=\"\"b\"\"\n", "ID"), "\"b\"");
  EXPECT_EQ(OsReleaseValue("ID_LIKE=debian\n", "ID"), "");
}

TEST(DetectPlatformTest, LsbReleaseFileAndDebianVersionDecide) {
  ScopedEnv etc("HOST_ETC", FixturePath("host/ubuntu/etc"));
  EXPECT_EQ(DetectPlatform(), (PlatformInfo{"ubuntu", "debian", "22.04"}));
}

// The empty lsb-release gives no values, and redhat-release is checked before os-release and
// alpine-release, so CentOS decides.
TEST(DetectPlatformTest, FirstReleaseFileInOrderWins) {
  TempDir etc;
  etc.Write("lsb-release", "");
  etc.Write("os-release", "ID=openwrt\n");
  etc.Write("alpine-release", "3.20.0\n");
  etc.Write("redhat-release", "CentOS Stream release 9\n");
  ScopedEnv env("HOST_ETC", etc.path());
  EXPECT_EQ(DetectPlatform(), (PlatformInfo{"centos", "rhel", "9"}));
}

}  // namespace
}  // namespace orvane::sysinfo
