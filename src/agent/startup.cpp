#include "agent/startup.h"

#include "agent/api.h"

namespace orvane::agent {

int Main(int, char**) { return API(); }

}  // namespace orvane::agent
