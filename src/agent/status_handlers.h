#pragma once

#include "http/request_context.h"

namespace orvane::agent {

// Answers with a fresh status document, or the failure envelope.
void Stat(http::RequestContext& ctx);

// The /stat route: its own key check and console line, then Stat.
void statHandler(http::RequestContext& ctx);

}  // namespace orvane::agent
