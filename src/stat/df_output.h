#pragma once

#include <string_view>

#include "json/value.h"
#include "util/result.h"

namespace orvane::collector {

// The first data line of `df -k -P` output as {total, used, free} in bytes. A column that is
// not a number counts as 0.
Result<json::Map> ParseDfOutput(std::string_view output);

}  // namespace orvane::collector
