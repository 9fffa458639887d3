#pragma once

#include <string>
#include <string_view>

#include "json/value.h"
#include "util/result.h"

namespace orvane::collector {

// Sets doc["disk"] from the usage of "/", else from `df`, else zeros; never fails.
void getDiskData(json::Map& doc);

// `df -k -P PATH` parsed into {total, used, free} in bytes.
Result<json::Map> getDiskInfoFromCommand(const std::string& path);

// Sets doc["disks"] to one entry per real mounted filesystem; leaves it out when the mount
// table cannot be read.
void getAllPartitionsData(json::Map& doc);

bool shouldSkipFilesystem(std::string_view fstype);

}  // namespace orvane::collector
