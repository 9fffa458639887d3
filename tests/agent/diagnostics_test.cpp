/*
 * Pins down ReadInt32 and the MTR, Iperf3 and Iperf3Ws placeholder handlers. The table shows that
 * ReadInt32 accepts only an optional sign followed by decimal digits, and yields 0 for anything
 * else. A digit run that is too large still clamps to an int32 limit even when other characters
 * follow, as in "-99999999999 ". The exact boundary is fixed by two cases: "4294967295x" gives 0
 * and "4294967296x" gives 2147483647. Answer drives each handler through a chain of one element.
 */
#include "agent/diagnostics.h"

#include <gtest/gtest.h>

namespace orvane::agent {
namespace {

TEST(ReadInt32, Table) {
  struct Case {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"", 0},
      {"0", 0},
      {"-3", -3},
      {"+7", 7},
      {"abc", 0},
      {"1e3", 0},
      {"0x10", 0},
      {"1.5", 0},
      {" 5", 0},
      {"5 ", 0},
      {"+", 0},
      {"--5", 0},
      {"1_000", 0},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"-2147483648", -2147483648},
      {"-2147483649", -2147483648},
      {"4294967295x", 0},
      {"4294967296x", 2147483647},
      {"-99999999999 ", -2147483648},
      {"99999999999999999999999", 2147483647},
  };
  // The input is printed in quotes, so empty and whitespace cases stay visible in a failure.
  for (const auto& c : cases) EXPECT_EQ(ReadInt32(c.text), c.value) << '"' << c.text << '"';
}

// Whatever the parameters, every placeholder must answer 200; only the body is returned for
// comparison.
std::string Answer(void (*handler)(http::RequestContext&), std::string query) {
  http::Request request;
  request.method = "GET";
  request.raw_query = std::move(query);
  http::HandlerChain chain = {handler};
  http::RequestContext ctx(std::move(request), &chain);
  ctx.Next();
  EXPECT_EQ(ctx.status(), 200);
  return ctx.response().body;
}

TEST(Placeholders, EchoParametersWithTheirDefaults) {
  EXPECT_EQ(
      Answer(MTR, ""),
      "{\"data\":{\"count\":5,\"host\":\"\",\"message\":\"MTR功能暂时禁用，等待依赖问题解决\"},"
      "\"success\":true}");
  EXPECT_EQ(Answer(MTR, "count=abc&host=a+b%3C"),
            "{\"data\":{\"count\":0,\"host\":\"a b\\u003c\",\"message\":\"MTR功能暂时禁用，"
            "等待依赖问题解决\"},\"success\":true}");
  // An empty count falls back to 5 even though a later count=9 follows; the undecodable host ends
  // up empty.
  EXPECT_EQ(
      Answer(MTR, "count=&count=9&host=%zz"),
      "{\"data\":{\"count\":5,\"host\":\"\",\"message\":\"MTR功能暂时禁用，等待依赖问题解决\"},"
      "\"success\":true}");
  // Unlike count, an unparsable port does not stay 0: it is replaced by 5201.
  EXPECT_EQ(Answer(Iperf3, "port=abc&host=h"),
            "{\"data\":{\"host\":\"h\",\"message\":\"Iperf3功能暂时禁用，等待依赖问题解决\","
            "\"port\":5201},\"success\":true}");
  EXPECT_EQ(
      Answer(Iperf3Ws, "port=-1"),
      "{\"data\":{\"host\":\"\",\"message\":\"Iperf3 WebSocket功能暂时禁用，等待依赖问题解决\","
      "\"port\":-1},\"success\":true}");
  // Ports are not range-checked, so 70000 is echoed unchanged.
  EXPECT_NE(Answer(Iperf3, "port=70000").find("\"port\":70000"), std::string::npos);
  // -0 parses to 0 and so also gets the default 5201.
  EXPECT_NE(Answer(Iperf3, "port=-0").find("\"port\":5201"), std::string::npos);
}

}  // namespace
}  // namespace orvane::agent
