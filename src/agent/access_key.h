#pragma once

#include <string>
#include <string_view>

#include "http/request_context.h"

namespace orvane::agent {

// How a key is shown on the console: six asterisks, or nothing for an empty key.
std::string MaskedKey(std::string_view key);

// Same length and same bytes; the time taken does not depend on where keys of equal length
// differ.
bool KeyMatches(std::string_view presented, std::string_view configured);

// The keys a request presents: the `key` header and the decoded `key` query parameter.
struct PresentedKeys {
  std::string header;
  std::string query;
};
PresentedKeys ReadPresentedKeys(http::RequestContext& ctx);

// Header first, then query, against CONF.Key.
bool Accepts(const PresentedKeys& keys);

// Whether the request will pass the key check: only then does a status route go on to sample
// the host.
bool KeyAccepted(http::RequestContext& ctx);

// The console line "LABEL: [h], 查询密钥: [q], 配置密钥: [c]" with every key masked.
std::string KeyCheckLine(std::string_view label, const PresentedKeys& keys);

// Refusal: 500 with "Api key Incorrect".
void RefuseKey(http::RequestContext& ctx);

// Guards a route: lets the request through when a presented key matches, else refuses it and
// stops the chain.
void checkKey(http::RequestContext& ctx);

}  // namespace orvane::agent
