/*
 * Checks the access key a request presents against CONF.Key, and logs each check with every key
 * masked. checkKey reads the header and query keys once, prints them through KeyCheckLine, then
 * either passes the request on with Next or answers through RefuseKey and stops the chain.
 * KeyAccepted makes the same comparison with no log line and no answer.
 */
#include "agent/access_key.h"

#include "agent/conf.h"
#include "agent/envelope.h"
#include "util/console.h"

namespace orvane::agent {

std::string MaskedKey(std::string_view key) {
  return key.empty() ? "" : "******";
}

bool KeyMatches(std::string_view presented, std::string_view configured) {
  if (presented.size() != configured.size()) return false;
  // ORing the XOR of each byte pair makes the loop visit every byte whatever the first difference;
  // "abc" against "abd" leaves 0x07, so there is no match.
  unsigned char difference = 0;
  for (size_t i = 0; i < presented.size(); ++i) {
    difference |= static_cast<unsigned char>(presented[i] ^ configured[i]);
  }
  return difference == 0;
}

PresentedKeys ReadPresentedKeys(http::RequestContext& ctx) {
  PresentedKeys keys;
  keys.header = ctx.Header("key");
  keys.query = ctx.Query("key");
  return keys;
}

bool Accepts(const PresentedKeys& keys) {
  // The query key is compared only when the header key does not match.
  return KeyMatches(keys.header, CONF.Key) || KeyMatches(keys.query, CONF.Key);
}

bool KeyAccepted(http::RequestContext& ctx) {
  return Accepts(ReadPresentedKeys(ctx));
}

std::string KeyCheckLine(std::string_view label, const PresentedKeys& keys) {
  std::string line(label);
  line += ": [" + MaskedKey(keys.header) + "], 查询密钥: [" + MaskedKey(keys.query) +
          "], 配置密钥: [" + MaskedKey(CONF.Key) + "]\n";
  return line;
}

void RefuseKey(http::RequestContext& ctx) {
  resp(ctx, false, "Api key Incorrect", 500);
}

void checkKey(http::RequestContext& ctx) {
  PresentedKeys keys = ReadPresentedKeys(ctx);
  WriteStdout(KeyCheckLine("请求密钥", keys));
  if (Accepts(keys)) {
    ctx.Next();
    return;
  }
  RefuseKey(ctx);
  ctx.Stop();
}

}  // namespace orvane::agent
