#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sysinfo/lsb_info.h"

namespace orvane::sysinfo {

// The answer of the "lsb_release" program found on the search path, run without arguments.
// Starting it costs far more CPU than the rest of a snapshot, so the parsed answer is kept
// and reused for as long as the program and the files it reads are unchanged; the answer is
// then the same as a fresh run would give. Empty values when the program cannot be found or
// run (a failed run is not kept, so that the next call tries again).
class LsbReleaseCache {
 public:
  // `watched_files`: the files whose content decides the program's answer.
  explicit LsbReleaseCache(std::vector<std::string> watched_files);

  LsbInfo Get();

 private:
  // Identity and version of one file: device, inode, size, modification and change times.
  struct FileStamp {
    bool exists = false;
    long long device = 0;
    long long inode = 0;
    long long size = 0;
    long long modified_ns = 0;
    long long changed_ns = 0;

    bool operator==(const FileStamp&) const = default;
  };
  struct Key {
    std::string program;
    FileStamp program_stamp;
    std::vector<FileStamp> file_stamps;

    bool operator==(const Key&) const = default;
  };
  struct Entry {
    Key key;
    LsbInfo info;
  };

  static FileStamp StampOf(const std::string& path);
  Key CurrentKey() const;

  const std::vector<std::string> watched_files_;
  std::mutex mutex_;      // guards entry_
  std::mutex run_mutex_;  // held while the program runs
  std::optional<Entry> entry_;
};

// The process-wide cache, watching the release files that lsb_release implementations read.
LsbInfo CachedLsbRelease();

}  // namespace orvane::sysinfo
