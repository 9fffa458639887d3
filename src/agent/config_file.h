#pragma once

#include <string_view>

#include "agent/conf.h"
#include "util/result.h"

namespace orvane::agent {

// Decodes the first YAML document of a configuration file's text into `config`. Only the
// keys mode, key and port count, a later duplicate wins, and a null value clears its field.
// Text without any document changes nothing; a document that is null as a whole clears all
// three fields. A syntax error changes nothing. Type errors are all reported, one per line,
// while the keys without one are still stored. No message ever shows the key's value.
Result<void> DecodeConfig(std::string_view text, Config& config);

}  // namespace orvane::agent
