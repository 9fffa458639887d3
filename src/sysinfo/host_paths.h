#pragma once

#include <string>
#include <string_view>

namespace orvane::sysinfo {

// The system directories, relocatable so that the agent can run in a container with the
// host's trees mounted elsewhere. An unset or empty variable means the usual directory.
// `rest` is joined with one separator, with or without its own leading slash.
std::string HostProc(std::string_view rest = {});  // HOST_PROC, /proc
std::string HostSys(std::string_view rest = {});   // HOST_SYS, /sys
std::string HostEtc(std::string_view rest = {});   // HOST_ETC, /etc
std::string HostDev(std::string_view rest = {});   // HOST_DEV, /dev

}  // namespace orvane::sysinfo
