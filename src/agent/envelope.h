#pragma once

#include "http/request_context.h"
#include "json/value.h"

namespace orvane::agent {

// Every answer of the agent's routes: {"data":…,"success":…} with the given status.
void resp(http::RequestContext& ctx, bool success, json::Value data, int status);

}  // namespace orvane::agent
