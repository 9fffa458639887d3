/*
 * Looks up the ID key in arbitrary bytes read as os-release text and ignores the answer.
 */
#include <cstdint>
#include <string_view>

#include "sysinfo/os_release.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  orvane::sysinfo::OsReleaseValue(text, "ID");
  return 0;
}
