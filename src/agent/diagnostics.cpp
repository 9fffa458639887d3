/*
 * Serves the placeholder diagnostic routes. Each one reads its query parameters, echoes them in
 * the data object with a fixed message, and answers 200 through resp. ReadInt32 turns the query
 * text into a clamped integer.
 */
#include "agent/diagnostics.h"

#include <limits>
#include <string>

#include "agent/envelope.h"

namespace orvane::agent {
namespace {

constexpr std::uint64_t kUint32Max = std::numeric_limits<std::uint32_t>::max();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

void BandwidthTest(http::RequestContext& ctx, const char* message) {
  std::string host = ctx.Query("host");
  std::int32_t port = ReadInt32(ctx.Query("port"));
  // A port that is missing, malformed or 0 reads as 0 and is replaced by 5201.
  if (port == 0) port = 5201;
  json::Map data;
  data.emplace("host", std::move(host));
  data.emplace("port", port);
  data.emplace("message", message);
  resp(ctx, true, std::move(data), 200);
}

}  // namespace

// One sign is allowed, and the digits build up in 64 bits. A bare sign or any non-digit gives 0.
// For example, "3000000000" clamps to the maximum and "-2147483649" to the minimum.
std::int32_t ReadInt32(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return 0;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Past the unsigned 32-bit range the digits already decide: the nearer bound, whatever
    // follows.
    if (value > kUint32Max) return negative ? kInt32Min : kInt32Max;
  }
  if (negative) {
    // When negative, 2147483648 is still in range and gives exactly the 32-bit minimum through a
    // 64-bit negation.
    return value > static_cast<std::uint64_t>(kInt32Max) + 1
               ? kInt32Min
               : static_cast<std::int32_t>(-static_cast<std::int64_t>(value));
  }
  return value > static_cast<std::uint64_t>(kInt32Max) ? kInt32Max
                                                       : static_cast<std::int32_t>(value);
}

void MTR(http::RequestContext& ctx) {
  std::string host = ctx.Query("host");
  std::string count_text = ctx.Query("count");
  // An absent or empty count becomes 5, while a count that is not numeric still reads as 0.
  if (count_text.empty()) count_text = "5";
  json::Map data;
  data.emplace("host", std::move(host));
  data.emplace("count", ReadInt32(count_text));
  data.emplace("message", "MTR功能暂时禁用，等待依赖问题解决");
  resp(ctx, true, std::move(data), 200);
}

void Iperf3(http::RequestContext& ctx) {
  BandwidthTest(ctx, "Iperf3功能暂时禁用，等待依赖问题解决");
}

void Iperf3Ws(http::RequestContext& ctx) {
  BandwidthTest(ctx, "Iperf3 WebSocket功能暂时禁用，等待依赖问题解决");
}

}  // namespace orvane::agent
