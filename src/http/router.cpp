/*
 * Holds GET routes keyed by exact path, each chain being the global handlers registered so far
 * followed by the route's own. Match picks an exact route, a trailing-slash redirect or not-found,
 * and Serve runs the chosen case.
 */
#include "http/router.h"

#include "http/trailing_slash_redirect.h"

namespace orvane::http {

void Router::GET(const std::string& path, HandlerChain handlers, BlocksWhen blocks_when) {
  // The global handlers are copied at registration, so handlers added later do not reach this
  // route.
  HandlerChain chain = global_;
  chain.insert(chain.end(), handlers.begin(), handlers.end());
  routes_[path] = Route{std::move(chain), blocks_when};
}

RouteMatch Router::Match(std::string_view method, std::string_view path) const {
  if (method == "GET") {
    if (auto route = routes_.find(path); route != routes_.end()) {
      return {RouteKind::kRoute, &route->second.chain, route->second.blocks_when};
    }
    // "/stat/" redirects when "/stat" is registered; "/" is excluded by the size test.
    if (path.size() > 1 && path.back() == '/' &&
        routes_.find(path.substr(0, path.size() - 1)) != routes_.end()) {
      return {RouteKind::kTrailingSlashRedirect, nullptr, nullptr};
    }
  }
  // Methods other than GET are always not-found, and the global chain still runs for them.
  return {RouteKind::kNotFound, &global_, nullptr};
}

void Router::Serve(const RouteMatch& match, RequestContext& ctx) const {
  switch (match.kind) {
    case RouteKind::kRoute:
      ctx.Next();
      // The headers are committed after the chain, so the status can no longer change.
      ctx.SendHeaders();
      return;
    case RouteKind::kTrailingSlashRedirect:
      WriteTrailingSlashRedirect(ctx);
      return;
    case RouteKind::kNotFound:
      // 404 is set before the global chain runs, so its handlers see it; the default body is
      // written only if none of them sent anything.
      ctx.SetStatus(404);
      ctx.Next();
      if (!ctx.sent()) {
        ctx.SetHeader("Content-Type", "text/plain");
        ctx.WriteBody("404 page not found");
      }
      return;
  }
}

}  // namespace orvane::http
