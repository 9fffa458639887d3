#include "util/console.h"

#include <unistd.h>

#include <cerrno>

namespace orvane {
namespace {

void WriteAll(int fd, std::string_view text) {
  // One write for the whole text; the loop only finishes what a full pipe cut short.
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

void WriteStdout(std::string_view text) {
  WriteAll(STDOUT_FILENO, text);
}
void WriteStderr(std::string_view text) {
  WriteAll(STDERR_FILENO, text);
}

}  // namespace orvane
