/*
 * Parses arbitrary bytes as a query string and traps if any decoded name or value is longer than
 * the whole input.
 */
#include <cstdint>
#include <string_view>

#include "http/url_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& [name, value] : orvane::http::ParseQuery(text)) {
    if (name.size() > size || value.size() > size) __builtin_trap();
  }
  return 0;
}
