#pragma once

#include <map>
#include <string>
#include <string_view>

#include "http/request_context.h"

namespace orvane::http {

// Whether a route's chain may block (sleep, statfs, child processes): such chains run off the
// I/O threads.
enum class Blocking { kNo, kMayBlock };

enum class RouteKind { kRoute, kTrailingSlashRedirect, kNotFound };

struct RouteMatch {
  RouteKind kind = RouteKind::kNotFound;
  const HandlerChain* chain = nullptr;
  Blocking blocking = Blocking::kNo;
};

// Exact-path GET routes. Every chain starts with the service-wide handlers.
class Router {
 public:
  void Use(Handler handler) { global_.push_back(std::move(handler)); }
  void GET(const std::string& path, HandlerChain handlers, Blocking blocking = Blocking::kNo);

  RouteMatch Match(std::string_view method, std::string_view path) const;

  // Runs the matched answer to its end: the route's chain, the redirect, or the 404.
  void Serve(const RouteMatch& match, RequestContext& ctx) const;

 private:
  struct Route {
    HandlerChain chain;
    Blocking blocking;
  };
  HandlerChain global_;
  std::map<std::string, Route, std::less<>> routes_;
};

}  // namespace orvane::http
