/*
 * Parses the two LSB formats into LsbInfo through one shared routine. The two calls differ only in
 * the separator and the key names.
 */
#include "sysinfo/lsb_info.h"

#include <vector>

#include "sysinfo/split_text.h"
#include "sysinfo/text_file.h"

namespace orvane::sysinfo {
namespace {

struct LsbKeys {
  std::string_view id;
  std::string_view release;
  std::string_view codename;
  std::string_view description;
};

LsbInfo Collect(const std::vector<std::string_view>& lines, char separator, const LsbKeys& keys) {
  LsbInfo info;
  for (std::string_view line : lines) {
    auto pieces = SplitAt(line, separator);
    // Lines without the separator are skipped. Keys are compared exactly, without trimming, and a
    // later line with the same key overwrites an earlier one.
    if (pieces.size() < 2) continue;
    std::string_view key = pieces[0];
    if (key == keys.id) info.id = pieces[1];
    if (key == keys.release) info.release = pieces[1];
    if (key == keys.codename) info.codename = pieces[1];
    if (key == keys.description) info.description = pieces[1];
  }
  return info;
}

}  // namespace

LsbInfo ParseLsbReleaseFile(std::string_view text) {
  return Collect(CompleteLines(text), '=',
                 {"DISTRIB_ID", "DISTRIB_RELEASE", "DISTRIB_CODENAME", "DISTRIB_DESCRIPTION"});
}

LsbInfo ParseLsbReleaseOutput(std::string_view output) {
  // The program output is split on every newline rather than passed through CompleteLines.
  return Collect(SplitAt(output, '\n'), ':',
                 {"Distributor ID", "Release", "Codename", "Description"});
}

}  // namespace orvane::sysinfo
