/*
 * Starts the process in a fixed order: it registers the options against CONF and a local switch
 * set, parses the arguments after the program name, and handles a parse error (status 2) or a help
 * request (status 0) by printing the usage to standard error. Only after a clean parse is the
 * configuration file, whose path comes from the options, merged into CONF. Then the version switch
 * or API() decides the exit status.
 */
#include "agent/startup.h"

#include <vector>

#include "agent/agent_options.h"
#include "agent/api.h"
#include "agent/conf.h"
#include "agent/config_file.h"
#include "agent/fatal_report.h"
#include "sysinfo/text_file.h"
#include "util/console.h"

namespace orvane::agent {
namespace {

// Merges the file into CONF; a file that cannot be read or decoded ends the process.
void LoadConfigFile(const std::string& path) {
  Result<std::string> text = sysinfo::ReadTextFile(path);
  if (!text) {
    LogLine(text.error().message);
    Fatal(text.error().message);
  }
  if (Result<void> decoded = DecodeConfig(*text, CONF); !decoded) Fatal(decoded.error().message);
}

}  // namespace

int Main(int argc, char** argv) {
  StartupSwitches switches;
  // With argc of 0 there is no argv[0], and the program name shown in the usage is empty.
  FlagSet flags(argc > 0 ? argv[0] : "");
  RegisterOptions(flags, CONF, switches);

  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  ParseOutcome outcome = flags.Parse(arguments);
  if (outcome.kind == ParseOutcome::Kind::kError) {
    WriteStderr(outcome.message + "\n");
    WriteStderr(flags.Usage());
    return 2;
  }
  if (outcome.kind == ParseOutcome::Kind::kHelp) {
    WriteStderr(flags.Usage());
    return 0;
  }

  // The file is loaded before the version check, so an unreadable or undecodable file ends the
  // process even when only the version was asked for.
  if (!switches.config_path.empty()) LoadConfigFile(switches.config_path);
  if (switches.show_version) {
    WriteStdout("orvane v1.0 (simple version)\n");
    return 0;
  }
  return API();
}

}  // namespace orvane::agent
