#include "agent/api.h"

namespace orvane::agent {

int API() { return 0; }

}  // namespace orvane::agent
