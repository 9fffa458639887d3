#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvane::testing {

// Fixture trees shipped with the tests, and the built agent.
std::string FixturePath(const std::string& rest);
std::string AgentBinary();
// HOST_PROC, HOST_SYS, HOST_ETC and HOST_DEV pointing at the fixture host tests/fixtures/e2e,
// whose CPU counters never move.
std::map<std::string, std::string> FixtureHostEnv();

// A fresh directory, removed with its contents at the end of the scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Writes a file below the directory, creating parent directories; returns its path.
  std::string Write(const std::string& rest, const std::string& content) const;

 private:
  std::string path_;
};

// Sets (or with nullopt unsets) an environment variable for the scope.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

struct ProcessResult {
  int exit_status = -1;  // -1 when killed at the time limit or by a signal
  std::string out;
  std::string err;
};

// Runs a program to its end (killed after the limit), with extra environment variables.
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env = {},
                         std::chrono::milliseconds limit = std::chrono::seconds(20));

// The agent as a running service on a free loopback port; ended by its pid at scope end.
class AgentProcess {
 public:
  // Starts build/orvane with `-port N` and the given extra arguments, and waits (bounded)
  // until the port accepts connections.
  explicit AgentProcess(const std::vector<std::string>& args = {},
                        const std::map<std::string, std::string>& env = {});
  ~AgentProcess();
  AgentProcess(const AgentProcess&) = delete;
  AgentProcess& operator=(const AgentProcess&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  bool started() const { return started_; }
  // What the agent has written so far.
  std::string Stdout() const;
  std::string Stderr() const;
  // Waits (bounded) until its standard output holds `count` occurrences of `text`.
  bool WaitForStdout(const std::string& text, int count = 1) const;

 private:
  int port_ = 0;
  pid_t pid_ = -1;
  bool started_ = false;
  std::string out_path_;
  std::string err_path_;
  TempDir dir_;
};

int FreeLoopbackPort();

struct HttpResponse {
  int status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string raw;  // everything read
};

// A raw HTTP/1.1 client over loopback; requests are written exactly as given.
class HttpConnection {
 public:
  explicit HttpConnection(int port);
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  bool connected() const { return fd_ >= 0; }
  bool Send(const std::string& bytes);
  // Reads one response; `head_only` for answers to HEAD. Bounded by a time limit.
  std::optional<HttpResponse> Read(bool head_only = false);
  // Reads until the peer closes (bounded); returns what arrived.
  std::string ReadUntilClose();
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  std::string pending_;
};

// One request on a fresh connection: "GET target HTTP/1.1" with the given extra header lines.
std::optional<HttpResponse> HttpGet(int port, const std::string& target,
                                    const std::vector<std::string>& headers = {},
                                    const std::string& method = "GET");

}  // namespace orvane::testing
