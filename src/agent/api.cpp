#include "agent/api.h"

#include "agent/access_key.h"
#include "agent/conf.h"
#include "agent/diagnostics.h"
#include "agent/status_handlers.h"
#include "http/recovery.h"
#include "http/router.h"
#include "http/server.h"
#include "util/console.h"
#include "util/file_limit.h"

namespace orvane::agent {

int API() {
  RaiseFileLimit();
  http::Router router;
  router.Use(http::Recovery);
  router.GET("/stat", {statHandler}, KeyAccepted);
  router.GET("/iperf3", {checkKey, Iperf3});
  router.GET("/iperf3ws", {checkKey, Iperf3Ws});
  router.GET("/mtr", {checkKey, MTR});
  router.GET("/walled", {checkKey, Stat}, KeyAccepted);

  WriteStdout("Api port: " + std::to_string(CONF.Port) + "\n");
  WriteStdout("Api key: " + MaskedKey(CONF.Key) + "\n");

  // Serving ends only when listening fails; a failure is not a clean stop, so the status
  // says so to systemd and scripts.
  auto served = http::Serve(router, CONF.Port);
  if (!served) WriteStderr(served.error().message + "\n");
  return 1;
}

}  // namespace orvane::agent
