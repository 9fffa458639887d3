#pragma once

#include <cstdint>
#include <string_view>

#include "util/result.h"

namespace orvane::agent {

// A plain (unquoted) YAML 1.1 scalar read as a signed 32-bit integer: an optional sign, then
// decimal, 0x hexadecimal, 0o or leading-0 octal or 0b binary digits, underscores ignored;
// a floating-point scalar is truncated toward zero when the result fits. A failure's message
// names what the scalar is instead ("a boolean", "an integer out of range", ...), never its
// text.
Result<std::int32_t> ResolveYamlInt32(std::string_view plain);

}  // namespace orvane::agent
