/*
 * Helpers for tests that need temporary files, environment overrides, child processes and a
 * loopback HTTP client. Spawn underlies both RunProcess, which waits for a program to end, and
 * AgentProcess, which keeps the agent running on a picked port. Both send stdout and stderr to
 * files in a TempDir and read them back with ReadWholeFile. HttpConnection keeps unread bytes in
 * pending_, so successive Read calls on one connection take successive responses; HttpGet wraps
 * one request on a new connection.
 */
#include "support/test_support.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace orvane::testing {
namespace fs = std::filesystem;
namespace {

// A file that cannot be opened yields an empty string.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// fork + exec with stdout and stderr sent to files and extra environment variables.
pid_t Spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const std::string& out_path, const std::string& err_path) {
  // Copies the inherited environment minus the overridden names, then appends the overrides, so
  // each name appears once.
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    // An entry without '=' gives npos, so the whole entry becomes the name.
    std::string name = entry.substr(0, entry.find('='));
    if (env.count(name) == 0) env_strings.push_back(entry);
  }
  for (const auto& [name, value] : env) env_strings.push_back(name + "=" + value);
  std::vector<char*> args;
  // execve takes non-const char*, so argv is copied; the pointer arrays are built before the fork
  // and stay valid in the child.
  std::vector<std::string> argv_copy = argv;
  for (auto& a : argv_copy) args.push_back(a.data());
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);

  // A failed fork returns -1 to the caller.
  pid_t pid = fork();
  if (pid == 0) {
    // The child gets an empty stdin and truncated output files, so each spawn starts its capture
    // afresh.
    int in = open("/dev/null", O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // args[0] is used as a path; execve does no PATH search.
    execve(args[0], args.data(), envp.data());
    // Reached only if exec fails. _exit skips the parent's exit handlers and stdio flushing, and
    // 127 is what RunProcess then reports.
    _exit(127);
  }
  return pid;
}

}  // namespace

std::string FixturePath(const std::string& rest) {
  return std::string(ORVANE_FIXTURES) + "/" + rest;
}
std::string AgentBinary() {
  return ORVANE_BINARY;
}

std::map<std::string, std::string> FixtureHostEnv() {
  std::string root = FixturePath("e2e");
  return {{"HOST_PROC", root + "/proc"},
          {"HOST_SYS", root + "/sys"},
          {"HOST_ETC", root + "/etc"},
          {"HOST_DEV", root + "/dev"}};
}

TempDir::TempDir() {
  // mkdtemp replaces the XXXXXX in place, which needs the writable buffer from data().
  std::string pattern = (fs::temp_directory_path() / "orvane-test-XXXXXX").string();
  path_ = mkdtemp(pattern.data());
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing.
  fs::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& rest, const std::string& content) const {
  fs::path file = fs::path(path_) / rest;
  fs::create_directories(file.parent_path());
  // The temporary stream is closed at the end of the statement, so the file is complete before its
  // path is returned.
  std::ofstream(file, std::ios::binary) << content;
  return file.string();
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  // The old value is saved before any change so the destructor can restore it. Several ScopedEnv
  // objects on one name undo correctly only in reverse order, as scopes give.
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  if (value) {
    setenv(name_.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

ScopedEnv::~ScopedEnv() {
  if (old_) {
    setenv(name_.c_str(), old_->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env,
                         std::chrono::milliseconds limit) {
  TempDir dir;
  std::string out_path = dir.path() + "/out";
  std::string err_path = dir.path() + "/err";
  pid_t pid = Spawn(argv, env, out_path, err_path);
  ProcessResult result;
  auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  for (;;) {
    // Polls without blocking every 5 ms so the deadline can be checked between polls.
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Reaps the killed child so none is left behind, then marks the status -1 so exit_status
      // stays -1.
      waitpid(pid, &status, 0);
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A child ended by a signal also leaves exit_status at -1.
  if (status != -1 && WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  // Read after the child has ended and before the TempDir removes the files on return.
  result.out = ReadWholeFile(out_path);
  result.err = ReadWholeFile(err_path);
  return result;
}

int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  // Port 0 lets the kernel choose; getsockname then reads the chosen port back.
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t length = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
  int port = ntohs(addr.sin_port);
  // Closing releases the port, so another process can take it before the agent binds; AgentProcess
  // retries with a fresh port for that case.
  close(fd);
  return port;
}

AgentProcess::AgentProcess(const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env) {
  out_path_ = dir_.path() + "/out";
  err_path_ = dir_.path() + "/err";
  // Up to 5 attempts, each with a new port. Every spawn truncates the output files, so Stdout
  // shows only the latest attempt.
  for (int attempt = 0; attempt < 5 && !started_; ++attempt) {
    port_ = FreeLoopbackPort();
    // The agent's own "-port N" comes before the caller's arguments.
    std::vector<std::string> argv = {AgentBinary(), "-port", std::to_string(port_)};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = Spawn(argv, env, out_path_, err_path_);
    // Up to 500 probes 10 ms apart; the first successful connect marks the agent as started.
    for (int i = 0; i < 500; ++i) {
      HttpConnection probe(port_);
      if (probe.connected()) {
        started_ = true;
        break;
      }
      int status = 0;
      // The child has exited, for example because the port was taken, so pid_ is cleared and the
      // next attempt starts.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

AgentProcess::~AgentProcess() {
  // pid_ is -1 once the child is known to have exited, so only a live child is killed and reaped.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::string AgentProcess::Stdout() const {
  return ReadWholeFile(out_path_);
}
std::string AgentProcess::Stderr() const {
  return ReadWholeFile(err_path_);
}

bool AgentProcess::WaitForStdout(const std::string& text, int count) const {
  for (int i = 0; i < 500; ++i) {
    std::string out = Stdout();
    int found = 0;
    // The search resumes one byte after each match, so overlapping matches count: "aa" occurs
    // twice in "aaa". A count of 0 or less returns true at once.
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++found;
    if (found >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

HttpConnection::HttpConnection(int port) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  // On failure fd_ becomes -1, which connected() reports and the destructor skips.
  if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

HttpConnection::~HttpConnection() {
  if (fd_ >= 0) close(fd_);
}

bool HttpConnection::Send(const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // Loops over partial sends. MSG_NOSIGNAL turns a closed peer into an error return instead of a
    // SIGPIPE that would end the test process.
    ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

namespace {

// Reads more bytes into `buffer`; false on close, error or after 10 s without data.
bool ReadMore(int fd, std::string& buffer) {
  pollfd watch{fd, POLLIN, 0};
  // Waits at most 10000 ms; a timeout and a poll error both return false.
  if (poll(&watch, 1, 10000) <= 0) return false;
  char chunk[8192];
  ssize_t n = recv(fd, chunk, sizeof chunk, 0);
  if (n <= 0) return false;
  buffer.append(chunk, static_cast<size_t>(n));
  return true;
}

std::string Lower(std::string text) {
  // The unsigned char cast keeps bytes above 127 from reaching tolower as negative values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::optional<HttpResponse> HttpConnection::Read(bool head_only) {
  size_t head_end;
  // Bytes already in pending_ from an earlier read are used first, so pipelined responses are
  // parsed one at a time.
  while ((head_end = pending_.find("\r\n\r\n")) == std::string::npos) {
    if (!ReadMore(fd_, pending_)) return std::nullopt;
  }
  HttpResponse response;
  std::string head = pending_.substr(0, head_end);
  std::istringstream lines(head);
  std::string line;
  std::getline(lines, line);
  // In "HTTP/1.1 200 OK" the code starts after the 9-character version and space, so at least 12
  // characters are needed.
  if (line.size() < 12) return std::nullopt;
  response.status = std::atoi(line.substr(9, 3).c_str());
  while (std::getline(lines, line)) {
    // getline splits only at LF, so the CR is stripped here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    // Names are lower-cased for lookup; a repeated header keeps its last value.
    response.headers[Lower(line.substr(0, colon))] = value;
  }
  size_t length = 0;
  // Answers to HEAD carry no body, so Content-Length is ignored there. Without the header the body
  // is empty, and a non-numeric value makes stoul throw.
  if (!head_only && response.headers.count("content-length")) {
    length = std::stoul(response.headers["content-length"]);
  }
  while (pending_.size() < head_end + 4 + length) {
    if (!ReadMore(fd_, pending_)) return std::nullopt;
  }
  response.body = pending_.substr(head_end + 4, length);
  response.raw = pending_.substr(0, head_end + 4 + length);
  // Only this response is removed, so bytes of a following response remain for the next Read.
  pending_.erase(0, head_end + 4 + length);
  return response;
}

std::string HttpConnection::ReadUntilClose() {
  // Stops on close, on error or after 10 s with no data.
  while (ReadMore(fd_, pending_)) {
  }
  // Any bytes left from earlier reads are included. The moved-from string is cleared because its
  // state after a move is unspecified.
  std::string all = std::move(pending_);
  pending_.clear();
  return all;
}

std::optional<HttpResponse> HttpGet(int port, const std::string& target,
                                    const std::vector<std::string>& headers,
                                    const std::string& method) {
  HttpConnection connection(port);
  if (!connection.connected()) return std::nullopt;
  std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  for (const auto& header : headers) request += header + "\r\n";
  request += "\r\n";
  if (!connection.Send(request)) return std::nullopt;
  // A HEAD request reads the head only, so Content-Length is not waited for.
  return connection.Read(method == "HEAD");
}

}  // namespace orvane::testing
