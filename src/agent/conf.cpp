#include "agent/conf.h"

namespace orvane::agent {

Config CONF;

}  // namespace orvane::agent
