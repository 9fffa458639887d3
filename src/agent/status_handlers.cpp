/*
 * Serves the status route: statHandler prints a check line for the presented keys and refuses a
 * failed check; otherwise Stat answers 200 with the collected document, or 500 with the
 * collector's message.
 */
#include "agent/status_handlers.h"

#include "agent/access_key.h"
#include "agent/envelope.h"
#include "stat/stat.h"
#include "util/console.h"

namespace orvane::agent {

void Stat(http::RequestContext& ctx) {
  auto document = collector::GetStat();
  if (!document) {
    resp(ctx, false, "获取系统状态失败: " + document.error().message, 500);
    return;
  }
  resp(ctx, true, std::move(*document), 200);
}

void statHandler(http::RequestContext& ctx) {
  PresentedKeys keys = ReadPresentedKeys(ctx);
  WriteStdout(KeyCheckLine("请求头密钥", keys));
  if (!Accepts(keys)) {
    RefuseKey(ctx);
    return;
  }
  Stat(ctx);
}

}  // namespace orvane::agent
