#pragma once

#include <string>
#include <vector>

namespace orvane {

// Return addresses of the calling thread's stack, innermost first; cheap to take, resolved
// to files and lines only when described.
using StackAddresses = std::vector<const void*>;

StackAddresses CaptureStack();

// One line per frame, "file:line (0xaddress)", followed, when the source file is readable,
// by a line with a tab, the function name, ": " and the source line without surrounding blanks.
std::string DescribeStack(const StackAddresses& stack);

}  // namespace orvane
