#include "util/stack_trace.h"

#include <boost/stacktrace.hpp>
#include <cstdio>
#include <cstdlib>

namespace orvane {
namespace {

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  size_t begin = text.find_first_not_of(blanks);
  if (begin == std::string::npos) return {};
  size_t end = text.find_last_not_of(blanks);
  return text.substr(begin, end - begin + 1);
}

bool ReadSourceLine(const std::string& file, size_t number, std::string& line) {
  if (file.empty() || number == 0) return false;
  // "e": close-on-exec, like every descriptor of the agent.
  std::FILE* in = std::fopen(file.c_str(), "re");
  if (in == nullptr) return false;
  char* buffer = nullptr;
  size_t capacity = 0;
  bool found = false;
  for (size_t i = 0; i < number; ++i) {
    found = ::getline(&buffer, &capacity, in) >= 0;
    if (!found) break;
  }
  if (found) line = buffer;
  std::free(buffer);
  std::fclose(in);
  return found;
}

}  // namespace

StackAddresses CaptureStack() {
  // Skip this function's own frame.
  boost::stacktrace::stacktrace trace(1, 64);
  StackAddresses addresses;
  addresses.reserve(trace.size());
  for (const auto& frame : trace) addresses.push_back(frame.address());
  return addresses;
}

std::string DescribeStack(const StackAddresses& stack) {
  std::string text;
  for (const void* address : stack) {
    // A frame's address is where the call returns to; one byte back lies inside the call
    // itself, so file and line name the calling statement rather than the one after it.
    boost::stacktrace::frame frame(static_cast<const char*>(address) - 1);
    std::string file = frame.source_file();
    size_t line = frame.source_line();
    char location[32];
    std::snprintf(location, sizeof location, "0x%lx", reinterpret_cast<unsigned long>(address));
    text += (file.empty() ? std::string("??") : file) + ":" + std::to_string(line) + " (" +
            location + ")\n";
    std::string source;
    if (ReadSourceLine(file, line, source)) {
      text += "\t" + frame.name() + ": " + Trim(source) + "\n";
    }
  }
  return text;
}

}  // namespace orvane
