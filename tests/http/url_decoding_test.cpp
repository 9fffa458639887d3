/*
 * Checks ParseQuery, which splits on '&', decodes '+' and percent escapes, and keeps repeated keys
 * in order. Also checks the percent decoding of the path in ParseRequestTarget.
 */
#include "http/url_decoding.h"

#include <gtest/gtest.h>

#include "http/request_target.h"

namespace orvane::http {
namespace {

TEST(QueryParsing, SplitsDecodesAndDropsBadPieces) {
  QueryParams expected = {{"key", "a b"}, {"key", "+x"},  {"empty", ""},
                          {"noeq", ""},   {"k=v", "1=2"}, {"\xff", "z"}};
  // "&&" yields nothing and "noeq" gets an empty value. "a;b=1" is dropped for its semicolon, and
  // "%zz" and "%4" drop their pieces. Only the first '=' splits "k%3Dv=1=2", and "%ff" decodes to
  // a raw byte.
  EXPECT_EQ(ParseQuery("key=a+b&key=%2Bx&&empty=&noeq&a;b=1&bad=%zz&%4=1&k%3Dv=1=2&%ff=z"),
            expected);
  EXPECT_TRUE(ParseQuery("").empty());
}

TEST(PathDecoding, DecodesEscapesButKeepsPlusAndRejectsMalformedOnes) {
  // In the path, '+' stays literal. An absolute-form target keeps only its path and query. A bad
  // escape in the path fails the parse, while one in the query is left as it is.
  EXPECT_EQ(ParseRequestTarget("/st%61t")->path, "/stat");
  EXPECT_EQ(ParseRequestTarget("/a+b?x=%zz")->path, "/a+b");
  EXPECT_EQ(ParseRequestTarget("/a+b?x=%zz")->raw_query, "x=%zz");
  EXPECT_EQ(ParseRequestTarget("http://host:1/mtr?count=1")->path, "/mtr");
  EXPECT_EQ(ParseRequestTarget("http://host:1/mtr?count=1")->raw_query, "count=1");
  EXPECT_FALSE(ParseRequestTarget("/stat%"));
  EXPECT_FALSE(ParseRequestTarget("/stat%4g"));
}

}  // namespace
}  // namespace orvane::http
