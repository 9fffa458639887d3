#pragma once

namespace orvane {

// Raises the soft open-files limit to the hard limit, as long-lived servers do so that many
// idle connections fit, and has child processes started later get the original soft limit
// back (programs such as df expect the usual one).
void RaiseFileLimit();

}  // namespace orvane
