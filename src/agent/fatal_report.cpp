#include "agent/fatal_report.h"

#include <cstdlib>

#include "util/console.h"
#include "util/stack_trace.h"

namespace orvane::agent {

std::string LoggerLine(std::string_view text, std::time_t when) {
  std::tm local{};
  // localtime_r fills the caller's own tm, so concurrent callers do not share a static buffer.
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S ", &local);
  std::string line = stamp;
  line.append(text);
  line += '\n';
  return line;
}

void LogLine(std::string_view text) {
  WriteStderr(LoggerLine(text, std::time(nullptr)));
}

std::string FatalReport(std::string_view message, std::string_view trace) {
  std::string report = "panic: ";
  for (char c : message) {
    report += c;
    // A tab after each line feed indents the message's later lines; "a\nb" becomes "panic:
    // a\n\tb".
    if (c == '\n') report += '\t';
  }
  report += "\n\n";
  report.append(trace);
  return report;
}

void Fatal(std::string_view message) {
  WriteStderr(FatalReport(message, DescribeStack(CaptureStack())));
  std::exit(2);
}

}  // namespace orvane::agent
