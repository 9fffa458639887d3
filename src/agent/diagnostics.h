#pragma once

#include <cstdint>
#include <string_view>

#include "http/request_context.h"

namespace orvane::agent {

// Reserved network diagnostics: they echo their parameters with a fixed message saying that
// the feature is disabled, and do no network work.
void MTR(http::RequestContext& ctx);
void Iperf3(http::RequestContext& ctx);
void Iperf3Ws(http::RequestContext& ctx);

// A decimal signed 32-bit integer; out-of-range values give the nearer bound, anything else 0.
std::int32_t ReadInt32(std::string_view text);

}  // namespace orvane::agent
