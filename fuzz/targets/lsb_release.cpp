/*
 * Runs arbitrary bytes through both LSB parsers, the file form and the command-output form, and
 * ignores what they return.
 */
#include <cstdint>
#include <string_view>

#include "sysinfo/lsb_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  orvane::sysinfo::ParseLsbReleaseFile(text);
  orvane::sysinfo::ParseLsbReleaseOutput(text);
  return 0;
}
