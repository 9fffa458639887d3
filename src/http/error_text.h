#pragma once

#include <boost/system/error_code.hpp>
#include <string>

#include "util/sys_error.h"

namespace orvane::http {

// The system's own lower-case wording for errno values, as in every other message of the agent.
inline std::string ErrorText(const boost::system::error_code& ec) {
  return ec.category() == boost::system::system_category() ? ErrnoText(ec.value()) : ec.message();
}

}  // namespace orvane::http
