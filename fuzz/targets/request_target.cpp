/*
 * Parses arbitrary bytes as a request target and traps if the parsed path and raw query together
 * are longer than the input.
 */
#include <cstdint>
#include <string_view>

#include "http/request_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto target =
      orvane::http::ParseRequestTarget(std::string_view(reinterpret_cast<const char*>(data), size));
  if (target && target->path.size() + target->raw_query.size() > size) __builtin_trap();
  return 0;
}
