/*
 * Starts one agent with key k and sends 60 requests from parallel threads. Each request has an
 * expected status and a body fragment, and the test counts the answers that match both; all 60
 * must.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/test_support.h"

namespace orvane::testing {
namespace {

// Snapshots, refusals, placeholders and 404s at the same time: every one gets its own answer.
TEST(Concurrency, ParallelRequestsOfEveryKindAreAllAnswered) {
  AgentProcess agent({"-key", "k"});
  ASSERT_TRUE(agent.started());
  struct Kind {
    const char* target;
    std::vector<std::string> headers;
    int status;
    const char* body_part;
  };
  const Kind kinds[] = {
      {"/stat", {"key: k"}, 200, "\"success\":true"},
      {"/walled?key=k", {}, 200, "\"walled\":false"},
      {"/walled", {"key: bad"}, 500, "Api key Incorrect"},
      {"/mtr?count=9", {"key: k"}, 200, "\"count\":9"},
      {"/none", {}, 404, "404 page not found"},
  };
  constexpr int kClients = 60;
  std::atomic<int> right{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&, i] {
      // i modulo 5 picks the kind, so each of the five kinds is sent 12 times.
      const Kind& kind = kinds[i % std::size(kinds)];
      auto response = HttpGet(agent.port(), kind.target, kind.headers);
      if (response && response->status == kind.status &&
          response->body.find(kind.body_part) != std::string::npos) {
        // A failed connection leaves response empty and is simply not counted.
        ++right;
      }
    });
  }
  for (auto& client : clients) client.join();
  // All threads are joined before the count is read, so every increment is included.
  EXPECT_EQ(right.load(), kClients);
}

}  // namespace
}  // namespace orvane::testing
