/*
 * Reads `df -k -P` output: it skips the header line, splits the first data line on white space,
 * and turns columns 1 to 3 from 1024-byte blocks into bytes.
 */
#include "stat/df_output.h"

#include <cstdint>

#include "sysinfo/numbers.h"
#include "sysinfo/white_space.h"

namespace orvane::collector {
namespace {

// df -k counts 1024-byte blocks.
std::uint64_t KibibytesToBytes(std::string_view column) {
  auto blocks = sysinfo::ParseUint64(column);
  // "2048" gives 2097152 bytes; a column that does not parse gives 0.
  return (blocks ? *blocks : 0) * 1024;
}

}  // namespace

Result<json::Map> ParseDfOutput(std::string_view output) {
  size_t header_end = output.find('\n');
  // Output without a newline has no data line after the header.
  if (header_end == std::string_view::npos) return Error{"df命令输出格式不正确"};
  std::string_view line = output.substr(header_end + 1);
  line = line.substr(0, line.find('\n'));

  auto fields = sysinfo::SplitWhiteSpace(line);
  // Five fields are required, though only columns 1 to 3 are read.
  if (fields.size() < 5) return Error{"df命令输出字段不足"};
  return json::Map{{"total", KibibytesToBytes(fields[1])},
                   {"used", KibibytesToBytes(fields[2])},
                   {"free", KibibytesToBytes(fields[3])}};
}

}  // namespace orvane::collector
