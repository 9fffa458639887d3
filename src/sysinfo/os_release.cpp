/*
 * Scans each complete line for `key=value`, matching the key exactly; each later match overwrites
 * the earlier one, so the last line wins.
 */
#include "sysinfo/os_release.h"

#include "sysinfo/split_text.h"
#include "sysinfo/text_file.h"

namespace orvane::sysinfo {

std::string OsReleaseValue(std::string_view text, std::string_view key) {
  std::string value;
  for (std::string_view line : CompleteLines(text)) {
    auto pieces = SplitAt(line, '=');
    if (pieces.size() < 2 || pieces[0] != key) continue;
    std::string_view raw = pieces[1];
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
      raw = raw.substr(1, raw.size() - 2);
    }
    value = raw;
  }
  return value;
}

}  // namespace orvane::sysinfo
