#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace orvane::agent {

// "YYYY/MM/DD HH:MM:SS TEXT\n" with the local date and time of `when`.
std::string LoggerLine(std::string_view text, std::time_t when);

// Writes the logger line for now to standard error.
void LogLine(std::string_view text);

// "panic: MESSAGE\n\nTRACE", with a tab after every line feed of the message.
std::string FatalReport(std::string_view message, std::string_view trace);

// Writes the fatal report with the caller's stack to standard error and ends the process
// with exit status 2.
[[noreturn]] void Fatal(std::string_view message);

}  // namespace orvane::agent
