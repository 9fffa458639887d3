#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "support/test_support.h"

namespace orvane::testing {
namespace {

using std::chrono::milliseconds;

size_t OpenDescriptors(pid_t pid) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
    ++count;
  }
  return count;
}

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return -1;
}

// Waits (bounded) until the agent holds no more descriptors than it did before.
bool DescriptorsBackTo(pid_t pid, size_t baseline) {
  for (int i = 0; i < 500; ++i) {
    if (OpenDescriptors(pid) <= baseline) return true;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return false;
}

bool ServesNormally(int port) {
  auto response = HttpGet(port, "/mtr?count=2");
  return response && response->status == 200 &&
         response->body.find("\"count\":2") != std::string::npos;
}

TEST(HostileClients, StalledHalfRequestCostsOnlyItsSocket) {
  AgentProcess agent({}, FixtureHostEnv());
  ASSERT_TRUE(agent.started());
  ASSERT_TRUE(ServesNormally(agent.port()));
  // The probe's own connection may still be closing on the agent's side.
  std::this_thread::sleep_for(milliseconds(100));
  size_t baseline = OpenDescriptors(agent.pid());
  {
    HttpConnection stalled(agent.port());
    ASSERT_TRUE(stalled.Send("GET /mtr HTTP/1.1\r\nHo"));
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(OpenDescriptors(agent.pid()), baseline + 1);
    EXPECT_TRUE(ServesNormally(agent.port()));
  }
  EXPECT_TRUE(DescriptorsBackTo(agent.pid(), baseline));
}

TEST(HostileClients, BurstOfDroppedConnectionsLeavesNothingBehind) {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  const size_t connections =
      std::min<size_t>(10000, limit.rlim_cur > 200 ? limit.rlim_cur - 200 : 0);

  AgentProcess agent({}, FixtureHostEnv());
  ASSERT_TRUE(agent.started());
  ASSERT_TRUE(ServesNormally(agent.port()));
  size_t baseline = OpenDescriptors(agent.pid());
  auto burst = [&] {
    std::vector<std::unique_ptr<HttpConnection>> clients;
    for (size_t i = 0; i < connections; ++i) {
      clients.push_back(std::make_unique<HttpConnection>(agent.port()));
      // Every other client starts a request and leaves in the middle of it.
      if (i % 2 == 0 && clients.back()->connected()) clients.back()->Send("GET /mtr HTTP/1.1\r\n");
    }
    size_t connected = 0;
    for (const auto& client : clients) connected += client->connected() ? 1 : 0;
    EXPECT_EQ(connected, connections);
  };
  burst();
  EXPECT_TRUE(DescriptorsBackTo(agent.pid(), baseline));
  EXPECT_TRUE(ServesNormally(agent.port()));
  // The allocator keeps what a burst freed and reuses it for the next one: once it holds a
  // burst's worth, further bursts must not grow the process. Connection state left behind would
  // cost some 40 MB per burst; allocator noise stays far below the margin.
  burst();
  EXPECT_TRUE(DescriptorsBackTo(agent.pid(), baseline));
  long resident_settled = ResidentKb(agent.pid());
  burst();
  burst();
  EXPECT_TRUE(DescriptorsBackTo(agent.pid(), baseline));
  EXPECT_TRUE(ServesNormally(agent.port()));
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  // Sanitizers hold freed memory back on purpose; the figure means something only without.
  EXPECT_LT(ResidentKb(agent.pid()) - resident_settled, 12 * 1024);
#else
  (void)resident_settled;
#endif
}

}  // namespace
}  // namespace orvane::testing
