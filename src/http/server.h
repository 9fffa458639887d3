#pragma once

#include <cstdint>

#include "http/router.h"
#include "util/result.h"

namespace orvane::http {

struct ServerLimits {
  std::uint32_t header_bytes = 16 * 1024;  // larger heads get 431 and a closed connection
  std::uint64_t body_bytes = 1024 * 1024;  // bodies are read and dropped up to this size
};

// Serves HTTP/1.1 and HTTP/1.0 with persistent connections on `port` of every local address
// (IPv4 and, where the host has it, IPv6). Returns only when listening fails; the error reads
// "listen tcp :PORT: reason".
Result<void> Serve(const Router& router, int port, const ServerLimits& limits = {});

}  // namespace orvane::http
