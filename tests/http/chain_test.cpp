/*
 * Unit tests for the request pipeline. RequestContext steps through a HandlerChain with Next() and
 * Stop(), answers header and query lookups, and holds the status until a body is written. Recovery
 * catches exceptions thrown further down the chain, answers 500 and writes a colored report to
 * stderr. Router maps a method and path to a chain, to a trailing-slash redirect, or to the 404
 * answer. Context() builds a bare GET request so the tests need no network.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "http/recovery.h"
#include "http/request_context.h"
#include "http/router.h"
#include "util/fault.h"

namespace orvane::http {
namespace {

// Sets only the method, raw query and headers; path and target keep their defaults. The chain is
// passed by pointer, and each test keeps it alive as long as the context.
RequestContext Context(const HandlerChain* chain, std::string query = {},
                       HeaderFields headers = {}) {
  Request request;
  request.method = "GET";
  request.raw_query = std::move(query);
  request.headers = std::move(headers);
  return RequestContext(std::move(request), chain);
}

// Handler a calls Next() from inside itself, so b runs nested and a's suffix runs after b returns,
// which gives "a<b>a". b's Stop() keeps the third handler from running, even though both a's
// Next() and the outer Next() would otherwise go on looping.
TEST(HandlerChain, NextWrapsTheRestAndStopEndsEveryLoop) {
  std::string trace;
  HandlerChain chain = {
      [&](RequestContext& c) {
        trace += "a<";
        c.Next();
        trace += ">a";
      },
      [&](RequestContext& c) {
        trace += "b";
        c.Stop();
      },
      [&](RequestContext&) { trace += "never"; },
  };
  auto ctx = Context(&chain);
  ctx.Next();
  EXPECT_EQ(trace, "a<b>a");
  EXPECT_TRUE(ctx.stopped());
}

// Header names match without regard to case, and the first header wins ("KEY" before "key"). Query
// names match exactly, so "Key" finds nothing. A "+" in a query value decodes to a space.
TEST(RequestContextTest, HeaderAndQueryLookupsTakeTheFirstValue) {
  HandlerChain none;
  auto ctx =
      Context(&none, "key=first&key=second&KEY=upper&plus=a+b", {{"KEY", "one"}, {"key", "two"}});
  EXPECT_EQ(ctx.Header("key"), "one");
  EXPECT_EQ(ctx.Header("Key"), "one");
  EXPECT_EQ(ctx.Header("absent"), "");
  EXPECT_EQ(ctx.Query("key"), "first");
  EXPECT_EQ(ctx.Query("plus"), "a b");
  EXPECT_EQ(ctx.Query("Key"), "");
}

// The status can change freely until WriteBody sends the answer. After that the 500 is ignored and
// 201 stays.
TEST(RequestContextTest, StatusIsHeldUntilTheBodyIsWritten) {
  HandlerChain none;
  auto ctx = Context(&none);
  ctx.SetStatus(404);
  ctx.SetStatus(201);
  ctx.WriteBody("x");
  ctx.SetStatus(500);
  EXPECT_EQ(ctx.status(), 201);
}

TEST(Recovery, EncodingFailureIs500WithJsonContentTypeAndEmptyBody) {
  // Recovery comes first, so it wraps the handler that renders a map holding NaN. The JSON writer
  // rejects that value.
  HandlerChain chain = {Recovery, [](RequestContext& c) {
                          json::Map doc;
                          doc.emplace("multi", std::nan(""));
                          c.JSON(200, doc);
                        }};
  auto ctx = Context(&chain);
  ::testing::internal::CaptureStderr();
  ctx.Next();
  std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ctx.status(), 500);
  // The answer counts as sent, with the JSON content type set and an empty body. So the failure
  // came after the headers were chosen but before any body bytes were written.
  EXPECT_TRUE(ctx.sent());
  EXPECT_EQ(ctx.response().body, "");
  ASSERT_NE(ctx.ResponseHeader("Content-Type"), nullptr);
  EXPECT_EQ(*ctx.ResponseHeader("Content-Type"), "application/json; charset=utf-8");
  // The report starts with two newlines and a red escape, ends with a reset escape, and carries
  // the recovered message in between.
  EXPECT_TRUE(report.starts_with("\n\n\x1b[31m")) << report;
  EXPECT_NE(report.find(" [Recovery] "), std::string::npos) << report;
  EXPECT_NE(report.find(" panic recovered:\njson: unsupported value: NaN\n"), std::string::npos);
  EXPECT_TRUE(report.ends_with("\x1b[0m\n"));
}

TEST(Recovery, FaultBeforeRenderingLeavesNoContentTypeAndKeepsSentAnswers) {
  // A throw before anything is rendered gives a 500 with no Content-Type header.
  HandlerChain failing = {Recovery, [](RequestContext&) { throw Fault("boom"); }};
  auto ctx = Context(&failing);
  ::testing::internal::CaptureStderr();
  ctx.Next();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ctx.status(), 500);
  EXPECT_EQ(ctx.ResponseHeader("Content-Type"), nullptr);

  // Once the body has been written, a later exception cannot change the answer: the 200 and the
  // partial body remain.
  HandlerChain late = {Recovery, [](RequestContext& c) {
                         c.WriteBody("partial");
                         throw std::runtime_error("late");
                       }};
  auto sent = Context(&late);
  ::testing::internal::CaptureStderr();
  sent.Next();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(sent.status(), 200);
  EXPECT_EQ(sent.response().body, "partial");
}

// The "key" query value and the "key" header become six asterisks, and Authorization becomes one
// asterisk. Everything else is kept verbatim, including the bad escape "%zz". The request head is
// rebuilt with CRLF line ends.
TEST(Recovery, BrokenConnectionReportMasksSecretsInTheRequestHead) {
  Request request;
  request.method = "GET";
  request.target = "/stat?a=1&key=secret&b=%zz";
  request.version = "HTTP/1.1";
  request.headers = {{"Host", "x"}, {"Authorization", "Basic abc"}, {"key", "hidden"}};
  HandlerChain none;
  RequestContext ctx(std::move(request), &none);
  std::string report = BrokenConnectionReport(ctx, "write tcp a->b: write: broken pipe");
  EXPECT_NE(report.find(" write tcp a->b: write: broken pipe\nGET /stat?a=1&key=******&b=%zz "
                        "HTTP/1.1\r\nHost: x\r\nAuthorization: *\r\nkey: ******\r\n"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("secret"), std::string::npos);
  EXPECT_EQ(report.find("hidden"), std::string::npos);
  // The reset-by-peer text counts as a broken connection; an unrelated write error does not.
  EXPECT_TRUE(IsBrokenConnection("write: Connection reset by peer"));
  EXPECT_FALSE(IsBrokenConnection("write: no buffer space"));
}

TEST(RouterTest, MatchesExactGetPathsRedirectsOneTrailingSlashAndOtherwise404) {
  Router router;
  router.Use(Recovery);
  // Match must return the same predicate the route was registered with, and no predicate for an
  // unknown path.
  BlocksWhen always = [](RequestContext&) { return true; };
  router.GET("/stat", {[](RequestContext& c) { c.WriteBody("ok"); }}, always);
  EXPECT_EQ(router.Match("GET", "/stat").kind, RouteKind::kRoute);
  EXPECT_EQ(router.Match("GET", "/stat").blocks_when, always);
  EXPECT_EQ(router.Match("GET", "/nothing").blocks_when, nullptr);
  // Only one trailing slash on an exact GET path redirects. Other methods including HEAD, a case
  // difference, a doubled slash, the root and an extra segment all give 404.
  EXPECT_EQ(router.Match("GET", "/stat/").kind, RouteKind::kTrailingSlashRedirect);
  for (auto [method, path] : {std::pair{"POST", "/stat"},
                              {"HEAD", "/stat"},
                              {"POST", "/stat/"},
                              {"GET", "/STAT"},
                              {"GET", "/stat//"},
                              {"GET", "/"},
                              {"GET", "/stat/x"}}) {
    EXPECT_EQ(router.Match(method, path).kind, RouteKind::kNotFound) << method << path;
  }
  // Serving a not-found match writes the plain-text 404 answer.
  auto match = router.Match("PUT", "/stat");
  auto ctx = Context(match.chain);
  router.Serve(match, ctx);
  EXPECT_EQ(ctx.status(), 404);
  EXPECT_EQ(ctx.response().body, "404 page not found");
  EXPECT_EQ(*ctx.ResponseHeader("Content-Type"), "text/plain");
}

}  // namespace
}  // namespace orvane::http
