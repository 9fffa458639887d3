#pragma once

namespace orvane::agent {

// The process entry: options, configuration file, then the version line or the service.
// Returns the exit status; a configuration file that cannot be read or decoded ends the
// process inside, with status 2.
int Main(int argc, char** argv);

}  // namespace orvane::agent
