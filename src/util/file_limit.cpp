/*
 * Lifts the soft open-files limit to the hard one and passes the old soft value on for children.
 */
#include "util/file_limit.h"

#include <sys/resource.h>

#include "util/subprocess.h"

namespace orvane {

void RaiseFileLimit() {
  struct rlimit limit;
  // Nothing changes when the query fails or the soft limit is already at the hard limit.
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
  rlim_t original = limit.rlim_cur;
  limit.rlim_cur = limit.rlim_max;
  if (::setrlimit(RLIMIT_NOFILE, &limit) == 0) SetChildFileLimit(original);
}

}  // namespace orvane
