#pragma once

#include <functional>
#include <string>

#include "json/value.h"
#include "sysinfo/disk_usage.h"
#include "util/result.h"

namespace orvane::collector {

using UsageQuery = std::function<Result<sysinfo::UsageRecord>(const std::string& path)>;

// getDiskData with the usage query passed in, so that its fallbacks can be exercised.
void getDiskData(json::Map& doc, const UsageQuery& usage);

}  // namespace orvane::collector
