/*
 * Parses arbitrary bytes as mountinfo text under a fixed source name and throws the result away.
 */
#include <cstdint>
#include <string_view>

#include "sysinfo/partitions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)orvane::sysinfo::ParseMountinfo(std::string_view(reinterpret_cast<const char*>(data), size),
                                        "/proc/1/mountinfo");
  return 0;
}
