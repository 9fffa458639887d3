/*
 * Binds the agent's command-line flags to the configuration and startup switches; each
 * registration writes the flag's default into its destination at once, before any parsing.
 */
#include "agent/agent_options.h"

namespace orvane::agent {

void RegisterOptions(FlagSet& flags, Config& config, StartupSwitches& switches) {
  flags.Text("c", switches.config_path, "", "config path");
  flags.Integer("mode", config.Mode, 0, "access mode");
  flags.Text("key", config.Key, "", "access key");
  flags.Integer("port", config.Port, 8080, "port");
  flags.Boolean("v", switches.show_version, false, "show version");
}

}  // namespace orvane::agent
