#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The system's description of an errno value, in lower case ("no such file or directory").
std::string ErrnoText(int err);

// "OP PATH: reason", the form of every failed file operation's message.
std::string PathErrorText(std::string_view op, std::string_view path, int err);

}  // namespace orvane
