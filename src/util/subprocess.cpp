/*
 * Runs an external program without a shell and captures its output. The program is located by
 * FindOnSearchPath. After fork, the child resets its signal state, optionally restores the
 * open-files limit recorded by SetChildFileLimit, wires its standard streams to /dev/null and a
 * pipe, and calls execve. The parent reads the pipe until end of file or until the optional
 * deadline passes, killing the child on timeout. It always reaps the child and turns a non-zero
 * exit or a signal into an error text.
 */
#include "util/subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "util/sys_error.h"

extern char** environ;

namespace orvane {
namespace {

// Zero means children keep whatever limit the agent has.
std::atomic<unsigned long> child_file_limit{0};

// Directories and files without execute permission for this process are rejected.
bool IsExecutableFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

std::string NotFoundText(const std::string& name) {
  return "exec: \"" + name + "\": executable file not found in $PATH";
}

// Everything the child does between fork and exec is async-signal-safe.
[[noreturn]] void ExecChild(const std::string& path, char* const argv[], int out_fd,
                            bool merge_stderr, unsigned long file_limit) {
  sigset_t none;
  sigemptyset(&none);
  // The signal mask and ignored signals survive execve, so both are reset before the program
  // starts.
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  if (file_limit != 0) {
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
      limit.rlim_cur = file_limit;
      setrlimit(RLIMIT_NOFILE, &limit);
    }
  }
  int null_fd = ::open("/dev/null", O_RDWR);
  // Exit code 127, here or after a failed execve, reaches the parent as "exit status 127".
  if (null_fd < 0) _exit(127);
  dup2(null_fd, STDIN_FILENO);
  dup2(out_fd, STDOUT_FILENO);
  dup2(merge_stderr ? out_fd : null_fd, STDERR_FILENO);
  execve(path.c_str(), argv, environ);
  _exit(127);
}

std::string WaitStatusText(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    // sigabbrev_np gives the name without its "SIG" prefix, or null for a number it does not know.
    const char* name = sigabbrev_np(WTERMSIG(status));
    return std::string("signal: ") + (name != nullptr ? name : "unknown");
  }
  return "unknown wait status";
}

long RemainingMs(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  // Clamped at 0 because poll treats a negative timeout as waiting forever.
  return left.count() < 0 ? 0 : left.count();
}

}  // namespace

std::string FindOnSearchPath(const std::string& name) {
  // A name containing a slash is checked as given and never searched for.
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
  const char* search = std::getenv("PATH");
  std::string dirs = search != nullptr ? search : "";
  size_t start = 0;
  // The <= lets an empty entry after a trailing colon be tried. An empty entry means ".", so PATH
  // "/bin:" tries "/bin/name" and then "./name", and an unset PATH tries only "./name".
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

void SetChildFileLimit(unsigned long soft_limit) {
  child_file_limit = soft_limit;
}

Result<std::string> RunProgram(const std::string& name, const std::vector<std::string>& args,
                               const RunOptions& options) {
  std::string path = FindOnSearchPath(name);
  if (path.empty()) return Error{NotFoundText(name)};

  std::vector<std::string> words;
  // argv[0] is the name as the caller gave it, not the resolved path.
  words.push_back(name);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int pipe_fds[2];
  // O_CLOEXEC closes both pipe ends in the child at exec. The dup2 copy on standard output has no
  // such flag, so it alone stays open, and the parent sees end of file once the child exits.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return Error{"pipe: " + ErrnoText(errno)};
  // Read once before fork, so the child only uses a plain copy.
  unsigned long file_limit = child_file_limit;
  pid_t pid = ::fork();
  if (pid < 0) {
    int err = errno;
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    return Error{"fork/exec " + path + ": " + ErrnoText(err)};
  }
  if (pid == 0) ExecChild(path, argv.data(), pipe_fds[1], options.merge_stderr, file_limit);
  ::close(pipe_fds[1]);

  // The deadline is used only when a time limit is set.
  auto deadline =
      std::chrono::steady_clock::now() + options.time_limit.value_or(std::chrono::milliseconds(0));
  std::string output;
  bool killed = false;
  char buffer[4096];
  for (;;) {
    if (options.time_limit) {
      struct pollfd watch = {pipe_fds[0], POLLIN, 0};
      // A hang-up also wakes poll, and the read that follows returns 0 and ends the loop.
      int ready = ::poll(&watch, 1, static_cast<int>(RemainingMs(deadline)));
      if (ready < 0 && errno == EINTR) continue;
      // On timeout, whatever output was already read is discarded and the run fails.
      if (ready == 0) {
        ::kill(pid, SIGKILL);
        killed = true;
        break;
      }
    }
    ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipe_fds[0]);

  int status = 0;
  // The child is reaped even after a kill, so no zombie is left behind.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (killed) return Error{"signal: killed"};
  // A non-zero exit fails the run even when output was captured.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Error{WaitStatusText(status)};
  return output;
}

}  // namespace orvane
