/*
 * Splits the input at NUL bytes into an argument vector and parses it against the agent's own
 * registered options, with fresh defaults on every run.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "agent/agent_options.h"
#include "agent/options.h"

// The input is the argument vector, arguments separated by NUL bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Starting with one empty argument makes NUL-free input a single argument, while each NUL,
  // trailing ones included, adds another.
  std::vector<std::string> arguments(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.emplace_back();
    } else {
      arguments.back() += static_cast<char>(data[i]);
    }
  }
  orvane::agent::Config config;
  orvane::agent::StartupSwitches switches;
  orvane::agent::FlagSet flags("orvane");
  orvane::agent::RegisterOptions(flags, config, switches);
  flags.Parse(arguments);
  return 0;
}
