#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "util/result.h"

namespace orvane {

struct RunOptions {
  // Send the program's standard error into the same captured stream as its output.
  bool merge_stderr = false;
  // Kill the program when it runs longer; without a limit the caller waits for its end.
  std::optional<std::chrono::milliseconds> time_limit;
};

// Runs a program found on the search path, without a shell, with the given arguments and its
// standard input on /dev/null, and returns what it wrote to standard output. Fails with
// `exec: "NAME": executable file not found in $PATH`, "exit status N", or "signal: NAME".
Result<std::string> RunProgram(const std::string& name, const std::vector<std::string>& args,
                               const RunOptions& options = {});

// The directory search that RunProgram makes; empty when nothing executable is found.
std::string FindOnSearchPath(const std::string& name);

// The open-files limit that children get back; the agent raises its own at start.
void SetChildFileLimit(unsigned long soft_limit);

}  // namespace orvane
