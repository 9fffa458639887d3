/*
 * Implements the per-request state: a cursor walking the handler chain, case-insensitive header
 * lookup, a query parsed on first use, and the response that handlers fill in. position_ starts at
 * -1 so the first Next runs handler 0, and kStopped is the marker Stop writes.
 */
#include "http/request_context.h"

#include <strings.h>

#include "json/writer.h"
#include "util/fault.h"

namespace orvane::http {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  // Sizes are compared first, so strncasecmp covers both names whole and never reads past a
  // string_view that has no terminator.
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

std::string RequestContext::Header(std::string_view name) const {
  for (const auto& [field, value] : request_.headers) {
    if (SameName(field, name)) return value;
  }
  return {};
}

std::string RequestContext::Query(std::string_view name) {
  // The query is parsed on the first lookup and reused after that.
  if (!query_cache_) query_cache_ = ParseQuery(request_.raw_query);
  for (const auto& [param, value] : *query_cache_) {
    if (param == name) return value;
  }
  return {};
}

void RequestContext::Next() {
  ++position_;
  // With Recovery at 0 calling Next, handler 1 runs. If handler 1 calls Next itself, the inner
  // loop runs the rest and leaves position_ at size, so the outer loop ends after its next
  // increment.
  while (chain_ != nullptr && position_ < static_cast<std::int8_t>(chain_->size())) {
    (*chain_)[static_cast<size_t>(position_)](*this);
    // No increment follows a stop, so position_ stays at 63 for every enclosing loop.
    if (position_ >= kStopped) return;
    ++position_;
  }
}

void RequestContext::SetStatus(int status) {
  if (!response_.sent) response_.status = status;
}

void RequestContext::SetHeader(std::string_view name, std::string value) {
  for (auto& [field, existing] : response_.headers) {
    if (SameName(field, name)) {
      existing = std::move(value);
      return;
    }
  }
  response_.headers.emplace_back(std::string(name), std::move(value));
}

const std::string* RequestContext::ResponseHeader(std::string_view name) const {
  for (const auto& [field, value] : response_.headers) {
    if (SameName(field, name)) return &value;
  }
  return nullptr;
}

void RequestContext::WriteBody(std::string_view bytes) {
  // Writing any body byte commits the status and headers.
  response_.sent = true;
  response_.body.append(bytes);
}

void RequestContext::JSON(int status, const json::Value& value) {
  SetStatus(status);
  // A Content-Type set by an earlier handler is kept.
  if (ResponseHeader("Content-Type") == nullptr) {
    SetHeader("Content-Type", "application/json; charset=utf-8");
  }
  auto encoded = json::Write(value);
  if (!encoded) throw Fault(encoded.error().message);
  WriteBody(*encoded);
}

}  // namespace orvane::http
