/*
 * Feeds arbitrary bytes as text to both boot-time parsers, the uptime one with a fixed second
 * argument, and discards the results.
 */
#include <cstdint>
#include <string_view>

#include "sysinfo/boot_time.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)orvane::sysinfo::BootTimeFromStat(text);
  (void)orvane::sysinfo::BootTimeFromUptime(text, 1700000000);
  return 0;
}
