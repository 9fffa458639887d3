/*
 * Wraps route data in the success/data envelope and sends it as JSON with the caller's status.
 */
#include "agent/envelope.h"

namespace orvane::agent {

void resp(http::RequestContext& ctx, bool success, json::Value data, int status) {
  json::Map envelope;
  envelope.emplace("success", success);
  envelope.emplace("data", std::move(data));
  ctx.JSON(status, envelope);
}

}  // namespace orvane::agent
