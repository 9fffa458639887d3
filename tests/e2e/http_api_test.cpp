/*
 * End-to-end tests of the agent's HTTP surface, each run against a freshly started AgentProcess.
 * They cover start-up console lines, the plain 404, the /stat envelope, key refusal, the empty 500
 * on a failing snapshot, trailing-slash redirects, malformed requests, the broken-connection
 * report and listen failures. FixtureHostEnv gives the agent fixed counters where a test needs a
 * failing snapshot or a predictable host; the other tests read this host. Console and error output
 * are read through Stdout and Stderr, and keys are expected to appear as ******.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/test_support.h"

namespace orvane::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Every key refusal sends this body with status 500.
constexpr const char* kRefusal = "{\"data\":\"Api key Incorrect\",\"success\":false}";

TEST(HttpApi, StartLinesShowThePortAndTheMaskedKey) {
  AgentProcess agent({"-key", "s3cret"});
  ASSERT_TRUE(agent.started());
  // The configured key is always shown as six asterisks, and with no key the line ends empty.
  EXPECT_EQ(agent.Stdout(), "Api port: " + std::to_string(agent.port()) + "\nApi key: ******\n");
  AgentProcess open_agent;
  ASSERT_TRUE(open_agent.started());
  EXPECT_EQ(open_agent.Stdout(),
            "Api port: " + std::to_string(open_agent.port()) + "\nApi key: \n");
}

TEST(HttpApi, PathsWithoutARouteAndOtherMethodsGetThePlain404) {
  AgentProcess agent({"-key", "k"}, FixtureHostEnv());
  ASSERT_TRUE(agent.started());
  // Method mismatches, a different case and extra path segments all miss the routes.
  // Content-Length 0 lets the POST and PUT requests end without a body.
  for (auto [method, target] : {std::pair{"POST", "/stat"},
                                {"PUT", "/stat"},
                                {"OPTIONS", "/stat"},
                                {"GET", "/"},
                                {"GET", "/STAT"},
                                {"GET", "/stat/x"},
                                {"POST", "/stat/"}}) {
    auto response = HttpGet(agent.port(), target, {"key: k", "Content-Length: 0"}, method);
    ASSERT_TRUE(response) << method << target;
    EXPECT_EQ(response->status, 404) << method << target;
    EXPECT_EQ(response->headers["content-type"], "text/plain");
    EXPECT_EQ(response->body, "404 page not found");
  }
  // HEAD on /stat is not routed either. It gets the 404 headers with a length of 18, that of "404
  // page not found", but no body.
  auto head = HttpGet(agent.port(), "/stat", {"key: k"}, "HEAD");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 404);
  EXPECT_EQ(head->headers["content-length"], "18");
  EXPECT_EQ(head->body, "");
  // Only requests that reach a key check write a console line.
  EXPECT_EQ(agent.Stdout().find("密钥"), std::string::npos);
}

TEST(HttpApi, StatAnswersTheSnapshotEnvelopeOnAPercentDecodedPath) {
  AgentProcess agent({"-key", "s3cret"});
  ASSERT_TRUE(agent.started());
  // %61 decodes to "a", so the path is matched as /stat.
  auto response = HttpGet(agent.port(), "/st%61t?key=s3cret");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(response->headers["content-type"], "application/json; charset=utf-8");
  const std::string& body = response->body;
  EXPECT_TRUE(body.starts_with("{\"data\":{\"cpu\":{\"multi\":")) << body;
  // The envelope puts data before success, and inside data cpu comes first and walled last.
  EXPECT_TRUE(body.ends_with("\"walled\":false},\"success\":true}")) << body;
  for (const char* key : {"\"net\":{\"delta\":{\"in\":", "\"devices\":{", "\"lo\":{",
                          "\"mem\":{\"swap\":{", "\"host\":{", "\"disk\":{"}) {
    EXPECT_NE(body.find(key), std::string::npos) << key;
  }
  // The key-check line lists three keys, all masked. With no key header, its brackets stay empty.
  EXPECT_TRUE(agent.WaitForStdout("请求头密钥: [], 查询密钥: [******], 配置密钥: [******]\n"));
}

TEST(HttpApi, WrongKeyIsRefusedAtOnceWithoutSampling) {
  AgentProcess agent({"-key", "s3cret"}, FixtureHostEnv());
  ASSERT_TRUE(agent.started());
  for (const char* target : {"/stat?key=wrong", "/walled?key=wrong"}) {
    // Timing covers the whole exchange, so a refusal that still sampled first would exceed the
    // limit.
    auto started = steady_clock::now();
    auto response = HttpGet(agent.port(), target, {"key: also-wrong"});
    auto elapsed = steady_clock::now() - started;
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 500);
    EXPECT_EQ(response->headers["content-type"], "application/json; charset=utf-8");
    EXPECT_EQ(response->body, kRefusal);
    // A sampled answer takes at least 500 ms; the margin is wide on purpose.
    EXPECT_LT(elapsed, milliseconds(450)) << target;
  }
  EXPECT_TRUE(agent.WaitForStdout("请求密钥: [******], 查询密钥: [******], 配置密钥: [******]\n"));
}

TEST(HttpApi, NaNSnapshotIsAnEmpty500AndTheConnectionGoesOn) {
  // The fixture's CPU counters never move, so every busy fraction is 0/0.
  AgentProcess agent({}, FixtureHostEnv());
  ASSERT_TRUE(agent.started());
  HttpConnection connection(agent.port());
  // Reusing one connection shows that the 500 does not close it.
  ASSERT_TRUE(connection.Send("GET /walled HTTP/1.1\r\nHost: x\r\n\r\n"));
  auto failed = connection.Read();
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->status, 500);
  EXPECT_EQ(failed->headers["content-type"], "application/json; charset=utf-8");
  EXPECT_EQ(failed->body, "");
  ASSERT_TRUE(connection.Send("GET /mtr?count=3 HTTP/1.1\r\nHost: x\r\n\r\n"));
  auto next = connection.Read();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->status, 200);
  EXPECT_NE(next->body.find("\"count\":3"), std::string::npos);

  std::string report = agent.Stderr();
  // The recovered-panic report starts with two blank lines and the ANSI red escape.
  EXPECT_TRUE(report.starts_with("\n\n\x1b[31m")) << report;
  EXPECT_NE(report.find(" panic recovered:\njson: unsupported value: NaN\n"), std::string::npos);
  // Each of the two requests wrote a key-check line, with all keys empty because the agent has
  // none.
  EXPECT_EQ(agent.Stdout(), "Api port: " + std::to_string(agent.port()) +
                                "\nApi key: \n请求密钥: [], 查询密钥: [], 配置密钥: []\n"
                                "请求密钥: [], 查询密钥: [], 配置密钥: []\n");
}

TEST(HttpApi, TrailingSlashRedirectsWithoutAKeyCheck) {
  AgentProcess agent({"-key", "k"}, FixtureHostEnv());
  ASSERT_TRUE(agent.started());
  // The Location header adds the X-Forwarded-Prefix, drops the trailing slash and keeps the query.
  // The HTML body escapes & as &amp;.
  auto response = HttpGet(agent.port(), "/walled/?a=1&b=2", {"X-Forwarded-Prefix: /agent"});
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status, 301);
  EXPECT_EQ(response->headers["location"], "/agent/walled?a=1&b=2");
  EXPECT_EQ(response->body, "<a href=\"/agent/walled?a=1&amp;b=2\">Moved Permanently</a>.\n\n");
  // The redirect happens before any key check, so no key-check line is written.
  EXPECT_EQ(agent.Stdout().find("密钥"), std::string::npos);
}

TEST(HttpApi, MalformedAndOversizedRequestsAreAnsweredAndClosed) {
  AgentProcess agent({}, FixtureHostEnv());
  ASSERT_TRUE(agent.started());
  HttpConnection garbage(agent.port());
  ASSERT_TRUE(garbage.Send("this is not http\r\n\r\n"));
  EXPECT_TRUE(garbage.ReadUntilClose().starts_with("HTTP/1.1 400 "));

  HttpConnection oversized(agent.port());
  ASSERT_TRUE(
      oversized.Send("GET /mtr HTTP/1.1\r\nX-Big: " + std::string(64 * 1024, 'a') + "\r\n\r\n"));
  EXPECT_TRUE(oversized.ReadUntilClose().starts_with("HTTP/1.1 431 "));

  HttpConnection bad_escape(agent.port());
  // An invalid percent escape in the path is a 400, unlike the valid %61 above.
  ASSERT_TRUE(bad_escape.Send("GET /stat%zz HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_TRUE(bad_escape.ReadUntilClose().starts_with("HTTP/1.1 400 "));

  // After all three the agent still serves new connections.
  auto after = HttpGet(agent.port(), "/mtr");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
}

TEST(HttpApi, ClientThatLeavesDuringTheAnswerGetsTheBrokenConnectionReport) {
  // This host's own counters, so that the snapshot itself succeeds.
  AgentProcess agent({"-key", "s3cret"});
  ASSERT_TRUE(agent.started());
  {
    HttpConnection connection(agent.port());
    ASSERT_TRUE(
        connection.Send("GET /walled?key=s3cret HTTP/1.1\r\nHost: x\r\n"
                        "Authorization: Basic Zm9vOmJhcg==\r\n\r\n"));
    // Reset instead of an orderly close, so the agent's write fails.
    linger reset{1, 0};
    // SO_LINGER enabled with a zero timeout makes closing the socket send a reset instead of a
    // FIN.
    setsockopt(connection.fd(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  }
  std::string report;
  // Polls for up to 3 s for the ANSI reset sequence that ends the colored report.
  for (int i = 0; i < 300 && report.find("\x1b[0m") == std::string::npos; ++i) {
    std::this_thread::sleep_for(milliseconds(10));
    report = agent.Stderr();
  }
  EXPECT_TRUE(report.find("broken pipe") != std::string::npos ||
              report.find("connection reset by peer") != std::string::npos)
      << report;
  // The report quotes the request with the query key masked and the Authorization value reduced to
  // one asterisk. The key itself appears nowhere.
  EXPECT_NE(report.find("GET /walled?key=****** HTTP/1.1\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Authorization: *\r\n"), std::string::npos);
  EXPECT_EQ(report.find("s3cret"), std::string::npos);
  // A failed write is reported on its own and is not treated as a recovered panic.
  EXPECT_EQ(report.find("panic recovered"), std::string::npos);
  auto after = HttpGet(agent.port(), "/mtr", {"key: s3cret"});
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
}

TEST(HttpApi, ListenFailureIsReportedWithStatus1) {
  AgentProcess holder;
  ASSERT_TRUE(holder.started());
  // Binding the port the first agent holds fails. The start-up lines are printed before listening,
  // so they still appear.
  auto busy = RunProcess({AgentBinary(), "-port", std::to_string(holder.port())});
  EXPECT_EQ(busy.exit_status, 1);
  EXPECT_EQ(busy.out, "Api port: " + std::to_string(holder.port()) + "\nApi key: \n");
  EXPECT_NE(busy.err.find("listen tcp :" + std::to_string(holder.port()) + ": bind: "),
            std::string::npos)
      << busy.err;
  // 70000 passes option parsing, which has no range check, and is rejected only when listening.
  auto invalid = RunProcess({AgentBinary(), "-port", "70000"});
  EXPECT_EQ(invalid.exit_status, 1);
  EXPECT_EQ(invalid.out, "Api port: 70000\nApi key: \n");
  EXPECT_EQ(invalid.err, "listen tcp :70000: invalid port\n");
}

}  // namespace
}  // namespace orvane::testing
