#pragma once

#include <string>
#include <string_view>

#include "json/value.h"
#include "util/result.h"

namespace orvane::json {

// Compact JSON, byte for byte what clients rely on. Fails with
// "json: unsupported value: NaN" (or +Inf, -Inf) for a number that JSON cannot hold.
Result<std::string> Write(const Value& value);

// Appends the quoted, escaped form of a string.
void AppendString(std::string& out, std::string_view text);

// Appends the shortest decimal that reads back as the same double; fails for NaN and
// the infinities.
Result<void> AppendDouble(std::string& out, double value);

}  // namespace orvane::json
