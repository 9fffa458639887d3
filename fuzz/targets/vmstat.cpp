/*
 * Applies arbitrary bytes as vmstat text to a default-constructed swap record, checking only that
 * nothing crashes.
 */
#include <cstdint>
#include <string_view>

#include "sysinfo/swap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvane::sysinfo::SwapMemoryRecord record;
  orvane::sysinfo::ApplyVmstat(record, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
