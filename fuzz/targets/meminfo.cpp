/*
 * Parses arbitrary bytes as meminfo text and discards the result; only a crash or sanitizer report
 * counts.
 */
#include <cstdint>
#include <string_view>

#include "sysinfo/meminfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)orvane::sysinfo::ParseMeminfo(text);
  return 0;
}
