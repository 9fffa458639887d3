#pragma once

#include <optional>
#include <string>

namespace orvane::sysinfo {

// Whether the path names something, after following symbolic links.
bool PathExists(const std::string& path);

// The file's text, or nullopt when it does not exist or cannot be read: for the sources
// that are skipped rather than failing.
std::optional<std::string> TextIfReadable(const std::string& path);

}  // namespace orvane::sysinfo
