#pragma once

#include "json/value.h"
#include "stat/disk.h"
#include "util/result.h"

namespace orvane::collector {

// One fresh snapshot of the host: CPU and network sampled twice, 500 ms apart, with memory,
// swap, host identity and disk usage. The first failing query's error ends it; disk problems
// only print their console line.
Result<json::Map> GetStat();

}  // namespace orvane::collector
