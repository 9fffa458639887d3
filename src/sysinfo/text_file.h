#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace orvane::sysinfo {

// The whole file; fails with "open PATH: reason" or "read PATH: reason". Works for /proc
// files, whose size reads as 0.
Result<std::string> ReadTextFile(const std::string& path);

// The file's lines: every piece that ends in a line feed, without it. A final piece without
// a line feed is not a line.
std::vector<std::string_view> CompleteLines(std::string_view text);

// Pieces between runs of blanks (space, tab, newline, carriage return, vertical tab, form feed).
std::vector<std::string_view> SplitFields(std::string_view text);

std::string_view TrimBlanks(std::string_view text);

}  // namespace orvane::sysinfo
