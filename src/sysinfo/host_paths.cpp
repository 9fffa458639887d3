/*
 * Builds paths under the system trees, each rooted at an environment variable's value or a default
 * directory.
 */
#include "sysinfo/host_paths.h"

#include <cstdlib>

namespace orvane::sysinfo {
namespace {

std::string Join(const char* variable, const char* fallback, std::string_view rest) {
  const char* value = std::getenv(variable);
  std::string path = (value != nullptr && *value != '\0') ? value : fallback;
  // With no rest, the root is returned untouched, including any trailing slash.
  if (rest.empty()) return path;
  while (!path.empty() && path.back() == '/') path.pop_back();
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  // Slashes are trimmed on both sides first. For example, HOST_PROC=/host/proc/ with rest "/stat"
  // gives /host/proc/stat.
  path += '/';
  path += rest;
  return path;
}

}  // namespace

std::string HostProc(std::string_view rest) {
  return Join("HOST_PROC", "/proc", rest);
}
std::string HostSys(std::string_view rest) {
  return Join("HOST_SYS", "/sys", rest);
}
std::string HostEtc(std::string_view rest) {
  return Join("HOST_ETC", "/etc", rest);
}
std::string HostDev(std::string_view rest) {
  return Join("HOST_DEV", "/dev", rest);
}

}  // namespace orvane::sysinfo
