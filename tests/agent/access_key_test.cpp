/*
 * Tests the checkKey handler by placing it in front of a handler that only records that it ran,
 * then comparing the configured key in the global CONF with the "key" header and query parameter.
 * The tests also check the 500 JSON refusal body, the masked console line, statHandler's own
 * refusal and the KeyMatches and MaskedKey helpers. Each case rewrites CONF.Key, so every check
 * sets it first.
 */
#include "agent/access_key.h"

#include <gtest/gtest.h>

#include "agent/conf.h"
#include "agent/status_handlers.h"

namespace orvane::agent {
namespace {

struct Outcome {
  bool reached = false;
  int status = 0;
  std::string body;
  std::string console;
};

// Returns whether the chain got past checkKey, together with the status, body and console text.
Outcome Check(const std::string& configured, http::HeaderFields headers, std::string query) {
  CONF.Key = configured;
  Outcome outcome;
  // The second handler runs only if checkKey passes control on with Next.
  http::HandlerChain chain = {checkKey, [&](http::RequestContext&) { outcome.reached = true; }};
  http::Request request;
  request.method = "GET";
  request.headers = std::move(headers);
  request.raw_query = std::move(query);
  http::RequestContext ctx(std::move(request), &chain);
  ::testing::internal::CaptureStdout();
  ctx.Next();
  outcome.console = ::testing::internal::GetCapturedStdout();
  outcome.status = ctx.status();
  outcome.body = ctx.response().body;
  return outcome;
}

TEST(CheckKey, AcceptanceTable) {
  struct Case {
    const char* configured;
    http::HeaderFields headers;
    const char* query;
    bool accepted;
  } cases[] = {
      {"s3cret", {{"key", "s3cret"}}, "key=wrong", true},
      {"s3cret", {{"key", "wrong"}}, "key=s3cret", true},
      {"s3cret", {{"key", "wrong"}}, "key=wrong", false},
      {"s3cret", {}, "", false},
      {"s3cret", {{"KEY", "s3cret"}}, "", true},
      {"s3cret", {{"Key", "s3cret"}}, "", true},
      {"s3cret", {}, "KEY=s3cret", false},
      {"s3cret", {}, "key=S3CRET", false},
      {"s3cret", {}, "key=s3cret%20", false},
      {"s3cret", {}, "key=wrong&key=s3cret", false},
      {"s3cret", {{"key", "wrong"}, {"key", "s3cret"}}, "", false},
      {"a+b", {}, "key=a+b", false},
      {"a+b", {}, "key=a%2Bb", true},
      {"a b", {}, "key=a+b", true},
      {"", {}, "", true},
      {"", {{"key", "x"}}, "", true},
      {"", {}, "key=x", true},
      {"", {{"key", "x"}}, "key=y", false},
  };
  for (const auto& c : cases) {
    Outcome outcome = Check(c.configured, c.headers, c.query);
    EXPECT_EQ(outcome.reached, c.accepted) << c.configured << " ? " << c.query;
    // Accepted rows only check that the next handler ran.
    if (!c.accepted) {
      EXPECT_EQ(outcome.status, 500);
      EXPECT_EQ(outcome.body, "{\"data\":\"Api key Incorrect\",\"success\":false}");
    }
  }
}

TEST(CheckKey, ConsoleLineMasksEveryKey) {
  // Every non-empty key, of any length, is shown as six stars; an empty one is shown empty.
  EXPECT_EQ(Check("configured", {{"key", "a-very-long-wrong-key"}}, "").console,
            "请求密钥: [******], 查询密钥: [], 配置密钥: [******]\n");
  EXPECT_EQ(Check("", {}, "key=x").console, "请求密钥: [], 查询密钥: [******], 配置密钥: []\n");
}

// statHandler checks the key itself, prints a differently labelled console line, and must refuse
// before it starts sampling.
TEST(StatHandler, RefusesWithItsOwnConsoleLineAndNoSampling) {
  CONF.Key = "right";
  http::HandlerChain chain = {statHandler};
  http::Request request;
  request.method = "GET";
  request.headers = {{"key", "wrong"}};
  http::RequestContext ctx(std::move(request), &chain);
  ::testing::internal::CaptureStdout();
  auto started = std::chrono::steady_clock::now();
  ctx.Next();
  auto elapsed = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "请求头密钥: [******], 查询密钥: [], 配置密钥: [******]\n");
  EXPECT_EQ(ctx.status(), 500);
  EXPECT_EQ(ctx.response().body, "{\"data\":\"Api key Incorrect\",\"success\":false}");
  // Sampling would take at least half a second.
  EXPECT_LT(elapsed, std::chrono::milliseconds(400));
}

TEST(KeyComparison, NeedsSameLengthAndBytes) {
  // Equality needs the same length and the same bytes; a trailing space is enough to make keys
  // differ.
  EXPECT_TRUE(KeyMatches("", ""));
  EXPECT_TRUE(KeyMatches("abc", "abc"));
  EXPECT_FALSE(KeyMatches("abc", "abd"));
  EXPECT_FALSE(KeyMatches("abc", "abcd"));
  EXPECT_FALSE(KeyMatches("abc ", "abc"));
  EXPECT_EQ(MaskedKey(""), "");
  EXPECT_EQ(MaskedKey("x"), "******");
}

}  // namespace
}  // namespace orvane::agent
