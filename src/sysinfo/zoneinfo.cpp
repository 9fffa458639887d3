/*
 * Adds up the second field of every complete line whose first blank-separated field starts with
 * "low"; a line with only one field, or an unparsable number, adds nothing.
 */
#include "sysinfo/zoneinfo.h"

#include "sysinfo/numbers.h"
#include "sysinfo/text_file.h"

namespace orvane::sysinfo {

std::uint64_t ZoneLowWatermarkPages(std::string_view text) {
  std::uint64_t pages = 0;
  for (std::string_view line : CompleteLines(text)) {
    auto fields = SplitFields(line);
    if (fields.empty() || !fields[0].starts_with("low")) continue;
    if (fields.size() < 2) continue;
    auto number = ParseUint64(fields[1]);
    if (number) pages += *number;
  }
  return pages;
}

}  // namespace orvane::sysinfo
