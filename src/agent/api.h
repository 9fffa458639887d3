#pragma once

namespace orvane::agent {

// Starts the HTTP service on CONF.Port and serves until listening fails. Returns the
// process's exit status: 1 after a listening failure, which it reports on standard error.
int API();

}  // namespace orvane::agent
