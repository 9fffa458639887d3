#pragma once

#include <cstdint>
#include <string_view>

#include "util/result.h"

namespace orvane::sysinfo {

// Strict decimal parsers for the kernel's files. A failure's message names the step, quotes
// the text and gives the reason: `ParseUint: parsing "x1": invalid syntax` or
// `... value out of range`.
Result<std::uint64_t> ParseUint64(std::string_view text);  // digits only
Result<std::int64_t> ParseInt64(std::string_view text);    // optional sign, then digits
Result<double> ParseDouble(std::string_view text);         // optional sign, decimal or exponent

}  // namespace orvane::sysinfo
