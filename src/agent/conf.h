#pragma once

#include <cstdint>
#include <string>

namespace orvane::agent {

// The process-wide configuration. Written only during startup, before the service exists,
// and read without locks afterwards.
struct Config {
  std::int32_t Mode = 0;  // accepted and stored; nothing reads it
  std::string Key;        // the shared access key: a secret, never shown unmasked
  std::int32_t Port = 8080;
};

extern Config CONF;

}  // namespace orvane::agent
