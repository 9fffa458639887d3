#pragma once

#include <string>

#include "agent/conf.h"
#include "agent/options.h"

namespace orvane::agent {

// The startup values that live outside the configuration record.
struct StartupSwitches {
  std::string config_path;
  bool show_version = false;
};

// Registers the agent's five options in their order: -c, -mode, -key, -port, -v. The three
// settings are bound to `config` itself, so registering stores their defaults there.
void RegisterOptions(FlagSet& flags, Config& config, StartupSwitches& switches);

}  // namespace orvane::agent
