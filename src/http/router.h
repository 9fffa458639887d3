#pragma once

#include <map>
#include <string>
#include <string_view>

#include "http/request_context.h"

namespace orvane::http {

// Tells, before the chain runs, whether it will reach work that blocks (sleep, statfs, child
// processes) for this request: such chains run off the I/O threads, and the others, refusals
// among them, are answered at once on the I/O thread. Null for chains that never block.
using BlocksWhen = bool (*)(RequestContext&);

enum class RouteKind { kRoute, kTrailingSlashRedirect, kNotFound };

struct RouteMatch {
  RouteKind kind = RouteKind::kNotFound;
  const HandlerChain* chain = nullptr;
  BlocksWhen blocks_when = nullptr;
};

// Exact-path GET routes. Every chain starts with the service-wide handlers.
class Router {
 public:
  void Use(Handler handler) { global_.push_back(std::move(handler)); }
  void GET(const std::string& path, HandlerChain handlers, BlocksWhen blocks_when = nullptr);

  RouteMatch Match(std::string_view method, std::string_view path) const;

  // Runs the matched answer to its end: the route's chain, the redirect, or the 404.
  void Serve(const RouteMatch& match, RequestContext& ctx) const;

 private:
  struct Route {
    HandlerChain chain;
    BlocksWhen blocks_when;
  };
  HandlerChain global_;
  std::map<std::string, Route, std::less<>> routes_;
};

}  // namespace orvane::http
