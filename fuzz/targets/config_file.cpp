/*
 * Decodes arbitrary bytes as a configuration file into a config whose key is preset, and traps
 * when a failure message contains a key of eight or more characters that the input itself set.
 */
#include <cstdint>
#include <string_view>

#include "agent/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvane::agent::Config config;
  config.Key = "fuzz-secret-key";
  auto decoded = orvane::agent::DecodeConfig(
      std::string_view(reinterpret_cast<const char*>(data), size), config);
  // No message may show the key that the file sets.
  if (!decoded && config.Key.size() >= 8 && config.Key != "fuzz-secret-key" &&
      decoded.error().message.find(config.Key) != std::string::npos) {
    __builtin_trap();
  }
  return 0;
}
