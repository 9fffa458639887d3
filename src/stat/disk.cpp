#include "stat/disk.h"

namespace orvane::collector {

void getDiskData(json::Map&) {}
Result<json::Map> getDiskInfoFromCommand(const std::string&) { return Error{"not built"}; }
void getAllPartitionsData(json::Map&) {}
bool shouldSkipFilesystem(std::string_view) { return false; }

}  // namespace orvane::collector
