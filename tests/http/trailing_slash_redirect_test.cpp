/*
 * Table tests for the trailing-slash redirect. TrailingSlashLocation joins a cleaned prefix, the
 * path without its last slash, and the query. WriteTrailingSlashRedirect uses that location in a
 * 301 answer.
 */
#include "http/trailing_slash_redirect.h"

#include <gtest/gtest.h>

namespace orvane::http {
namespace {

TEST(TrailingSlashRedirect, LocationTable) {
  struct Case {
    const char* path;
    const char* prefix;
    const char* query;
    const char* location;
  } cases[] = {
      {"/stat/", "", "", "/stat"},
      {"/walled/", "", "a=1&b=2", "/walled?a=1&b=2"},
      {"/walled/", "/agent", "", "/agent/walled"},
      {"/walled/", "agent//x/", "", "/agent/x/walled"},
      {"/walled/", "./../..//.", "", "/walled"},
      {"/walled/", "/a/b/../c", "", "/a/c/walled"},
      {"/walled/", "/ag ent!/\xc3\xa9/%41", "", "/agent/41/walled"},
      {"/walled/", "/..", "", "/walled"},
  };
  // The prefix always gains a leading slash and loses empty segments and ".". A ".." removes the
  // previous segment and is dropped at the root. Characters such as space, '!', '%' and non-ASCII
  // bytes are stripped, and a segment left empty disappears.
  for (const auto& c : cases) {
    EXPECT_EQ(TrailingSlashLocation(c.path, c.prefix, c.query), c.location) << c.prefix;
  }
}

TEST(TrailingSlashRedirect, AnswersWithEscapedLocationAndLinkBody) {
  Request request;
  request.method = "GET";
  request.path = "/w\xc3\xa9/";
  request.raw_query = "a=1&b='\"<>";
  HandlerChain none;
  RequestContext ctx(std::move(request), &none);
  WriteTrailingSlashRedirect(ctx);
  EXPECT_EQ(ctx.status(), 301);
  // The Location header percent-escapes the non-ASCII path bytes in lowercase hex and keeps the
  // query raw. The link body does the reverse: it leaves the path bytes raw and turns &, quotes
  // and angle brackets into HTML entities.
  EXPECT_EQ(*ctx.ResponseHeader("Location"), "/w%c3%a9?a=1&b='\"<>");
  EXPECT_EQ(*ctx.ResponseHeader("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(ctx.response().body,
            "<a href=\"/w\xc3\xa9?a=1&amp;b=&#39;&#34;&lt;&gt;\">Moved Permanently</a>.\n\n");
}

}  // namespace
}  // namespace orvane::http
