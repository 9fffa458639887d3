#pragma once

#include <string_view>

namespace orvane {

// Each console line goes out in a single write(2), so that lines of parallel requests never
// interleave and nothing waits in a stdio buffer.
void WriteStdout(std::string_view text);
void WriteStderr(std::string_view text);

}  // namespace orvane
