/*
 * Parses arbitrary bytes as /proc/net/dev text and discards the result; only crashes count.
 */
#include <cstdint>
#include <string_view>

#include "sysinfo/net_counters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)orvane::sysinfo::ParseNetDev(text);
  return 0;
}
