#include "agent/api.h"

#include "agent/access_key.h"
#include "agent/conf.h"
#include "agent/diagnostics.h"
#include "agent/status_handlers.h"
#include "http/recovery.h"
#include "http/router.h"
#include "http/server.h"
#include "util/console.h"

namespace orvane::agent {

int API() {
  using http::Blocking;
  http::Router router;
  router.Use(http::Recovery);
  router.GET("/stat", {statHandler}, Blocking::kMayBlock);
  router.GET("/iperf3", {checkKey, Iperf3});
  router.GET("/iperf3ws", {checkKey, Iperf3Ws});
  router.GET("/mtr", {checkKey, MTR});
  router.GET("/walled", {checkKey, Stat}, Blocking::kMayBlock);

  WriteStdout("Api port: " + std::to_string(CONF.Port) + "\n");
  WriteStdout("Api key: " + MaskedKey(CONF.Key) + "\n");

  auto served = http::Serve(router, CONF.Port);
  WriteStderr(served.error().message + "\n");
  return 1;
}

}  // namespace orvane::agent
