#pragma once

#include <stdexcept>
#include <string>

#include "util/stack_trace.h"

namespace orvane {

// An unexpected failure inside a request's handler chain. It remembers where it was raised,
// so that the recovery report can show the stack from the failing point outward.
class Fault : public std::runtime_error {
 public:
  explicit Fault(const std::string& message)
      : std::runtime_error(message), stack_(CaptureStack()) {}

  const StackAddresses& stack() const { return stack_; }

 private:
  StackAddresses stack_;
};

}  // namespace orvane
