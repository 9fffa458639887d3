#pragma once

namespace orvane::agent {

// The process entry: options, configuration file, then the version line or the service.
// Returns the exit status; option errors and configuration failures end the process inside.
int Main(int argc, char** argv);

}  // namespace orvane::agent
