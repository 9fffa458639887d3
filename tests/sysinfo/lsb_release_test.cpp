/*
 * Tests LsbReleaseCache against a fake lsb_release shell script placed first on a private PATH.
 * Each run of the script appends one line to a runs file and then prints a release file. Runs()
 * therefore tells how often the cache actually ran the program. The tests change the release file,
 * its timestamp or the script itself, and check that the cache runs again only then.
 */
#include "sysinfo/lsb_release.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "support/test_support.h"

namespace orvane::sysinfo {
namespace {

using orvane::testing::ScopedEnv;
using orvane::testing::TempDir;

// A stand-in lsb_release on a private search path that prints a release file and counts its
// runs.
class FakeLsbRelease {
 public:
  // dir_ is declared before path_env_, so the directory exists before PATH is pointed at its bin
  // subdirectory.
  FakeLsbRelease() : path_env_("PATH", dir_.path() + "/bin") {
    release_ = dir_.Write("release", "Distributor ID:Fake\nRelease:1\n");
    InstallProgram("");
  }

  // extra is appended after the cat line, so it can add output or change the exit status; chmod
  // makes the script runnable.
  void InstallProgram(const std::string& extra) {
    std::string program =
        dir_.Write("bin/lsb_release", "#!/bin/sh\necho run >> " + dir_.path() + "/runs\n/bin/cat " +
                                          release_ + "\n" + extra);
    ::chmod(program.c_str(), 0755);
  }

  const std::string& release() const { return release_; }

  // One line per run, so the line count is the run count; a missing runs file reads as empty and
  // gives 0.
  int Runs() const {
    std::ifstream in(dir_.path() + "/runs");
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    return static_cast<int>(std::count(all.begin(), all.end(), '\n'));
  }

 private:
  TempDir dir_;
  ScopedEnv path_env_;
  std::string release_;
};

TEST(LsbReleaseCacheTest, RunsAgainOnlyWhenProgramOrWatchedFileChanges) {
  FakeLsbRelease fake;
  // The release file and a path that does not exist are the watched files.
  LsbReleaseCache cache({fake.release(), "/nonexistent/lsb-release"});

  // A second Get with nothing changed must not run the program.
  EXPECT_EQ(cache.Get(), (LsbInfo{"Fake", "1", "", ""}));
  EXPECT_EQ(cache.Get(), (LsbInfo{"Fake", "1", "", ""}));
  EXPECT_EQ(fake.Runs(), 1);

  std::ofstream(fake.release()) << "Distributor ID:Fake\nRelease:22\n";
  EXPECT_EQ(cache.Get().release, "22");
  EXPECT_EQ(fake.Runs(), 2);

  // Same size, new modification time only.
  std::ofstream(fake.release()) << "Distributor ID:Fake\nRelease:33\n";
  // UTIME_OMIT leaves the access time alone; the modification time is set to 1000000000 seconds
  // after the epoch.
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, fake.release().c_str(), times, 0), 0);
  EXPECT_EQ(cache.Get().release, "33");
  EXPECT_EQ(fake.Runs(), 3);

  // Replacing the program counts as a change even though no watched file changed.
  fake.InstallProgram("echo Codename:x\n");
  EXPECT_EQ(cache.Get().codename, "x");
  EXPECT_EQ(fake.Runs(), 4);
  EXPECT_EQ(cache.Get().codename, "x");
  EXPECT_EQ(fake.Runs(), 4);
}

TEST(LsbReleaseCacheTest, FailedRunGivesEmptyValuesAndIsTriedAgain) {
  FakeLsbRelease fake;
  // Exit status 3 makes the run a failure even though the release text was printed.
  fake.InstallProgram("exit 3\n");
  LsbReleaseCache cache({fake.release()});
  EXPECT_EQ(cache.Get(), LsbInfo{});
  EXPECT_EQ(cache.Get(), LsbInfo{});
  // Failed results are not cached, so each Get runs the program again.
  EXPECT_EQ(fake.Runs(), 2);
}

TEST(LsbReleaseCacheTest, ProgramNotOnSearchPathGivesEmptyValues) {
  TempDir empty;
  ScopedEnv path("PATH", empty.path());
  // With nothing to watch and no program on PATH, Get still returns empty values instead of
  // failing.
  LsbReleaseCache cache({});
  EXPECT_EQ(cache.Get(), LsbInfo{});
}

}  // namespace
}  // namespace orvane::sysinfo
