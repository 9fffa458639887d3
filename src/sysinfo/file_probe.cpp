/*
 * Small probes for optional sources: whether a path exists, and a file's text with any read error
 * turned into nullopt.
 */
#include "sysinfo/file_probe.h"

#include <sys/stat.h>

#include "sysinfo/text_file.h"

namespace orvane::sysinfo {

bool PathExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

std::optional<std::string> TextIfReadable(const std::string& path) {
  auto text = ReadTextFile(path);
  if (!text) return std::nullopt;
  return std::move(*text);
}

}  // namespace orvane::sysinfo
