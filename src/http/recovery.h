#pragma once

#include <string>

#include "http/request_context.h"
#include "util/stack_trace.h"

namespace orvane::http {

// The first handler of every chain: any failure behind it becomes a 500 with an empty body
// (headers already set are kept) and one report on standard error.
void Recovery(RequestContext& ctx);

// The report for a client that went away while its answer was written; the request head is
// shown with its secrets masked.
void ReportBrokenConnection(const RequestContext& ctx, const std::string& message);

// Whether a write failure's text means the peer is gone.
bool IsBrokenConnection(const std::string& message);

// The report's text, for tests.
std::string PanicReport(const std::string& message, const StackAddresses& stack);
std::string BrokenConnectionReport(const RequestContext& ctx, const std::string& message);

}  // namespace orvane::http
