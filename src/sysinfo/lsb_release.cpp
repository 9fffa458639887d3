#include "sysinfo/lsb_release.h"

#include <sys/stat.h>

#include <chrono>

#include "util/subprocess.h"

namespace orvane::sysinfo {
namespace {

constexpr char kProgram[] = "lsb_release";

long long Nanoseconds(const struct timespec& time) {
  return static_cast<long long>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

LsbReleaseCache::LsbReleaseCache(std::vector<std::string> watched_files)
    : watched_files_(std::move(watched_files)) {}

LsbReleaseCache::FileStamp LsbReleaseCache::StampOf(const std::string& path) {
  struct stat info;
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return {};
  return {true,
          static_cast<long long>(info.st_dev),
          static_cast<long long>(info.st_ino),
          static_cast<long long>(info.st_size),
          Nanoseconds(info.st_mtim),
          Nanoseconds(info.st_ctim)};
}

LsbReleaseCache::Key LsbReleaseCache::CurrentKey() const {
  Key key;
  key.program = FindOnSearchPath(kProgram);
  key.program_stamp = StampOf(key.program);
  for (const auto& path : watched_files_) key.file_stamps.push_back(StampOf(path));
  return key;
}

LsbInfo LsbReleaseCache::Get() {
  // Taken before the run: a change during the run then shows at the next call.
  Key key = CurrentKey();
  {
    std::lock_guard lock(mutex_);
    if (entry_ && entry_->key == key) return entry_->info;
  }
  if (key.program.empty()) return {};
  // One run at a time: requests that arrive together wait for it instead of each starting
  // the program, and find its answer kept when they get their turn.
  std::lock_guard run_lock(run_mutex_);
  {
    std::lock_guard lock(mutex_);
    if (entry_ && entry_->key == key) return entry_->info;
  }
  auto output =
      RunProgram(kProgram, {}, {.merge_stderr = true, .time_limit = std::chrono::seconds(3)});
  if (!output) return {};
  LsbInfo info = ParseLsbReleaseOutput(*output);
  std::lock_guard lock(mutex_);
  entry_ = Entry{std::move(key), info};
  return info;
}

LsbInfo CachedLsbRelease() {
  static LsbReleaseCache cache(
      {"/etc/os-release", "/usr/lib/os-release", "/etc/debian_version", "/etc/lsb-release"});
  return cache.Get();
}

}  // namespace orvane::sysinfo
