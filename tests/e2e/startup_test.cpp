/*
 * Runs the agent binary as a child process and checks its exit status, stdout and stderr on each
 * startup path: the version switch, the help text, rejected options, unreadable or invalid config
 * files, and a normal start. RunAgent puts AgentBinary() at the front of the argument list and
 * passes it to RunProcess. AgentProcess keeps a serving agent alive so its console and HTTP
 * answers can be read. Together the cases fix the order of work: options are parsed first, then
 * the config file is read, and only after that does the version switch end the process with status
 * 0.
 */
#include <gtest/gtest.h>

#include <regex>

#include "support/test_support.h"

namespace orvane::testing {
namespace {

// Expected stdout, trailing newline included, for every run that ends on the version switch.
const char kVersionLine[] = "orvane v1.0 (simple version)\n";

// Expected stderr for help and for option errors. Its first line contains the binary path, so it
// is built on each call instead of being held as a constant.
std::string Usage() {
  return "Usage of " + AgentBinary() +
         ":\n"
         "  -c string\n"
         "    \tconfig path\n"
         "  -key string\n"
         "    \taccess key\n"
         "  -mode int\n"
         "    \taccess mode\n"
         "  -port int\n"
         "    \tport (default 8080)\n"
         "  -v\tshow version\n";
}

// Takes the arguments by value so the binary path can be inserted as the first element without
// changing the caller's vector.
ProcessResult RunAgent(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), AgentBinary());
  return RunProcess(arguments);
}

// The report's trace names the functions that led to the failure.
void ExpectFatalReport(const std::string& err, const std::string& message) {
  // The blank line separates the message from the trace. The whole prefix must match, so a message
  // that differs by one character fails the ASSERT and the trace check never runs.
  std::string head = "panic: " + message + "\n\n";
  ASSERT_EQ(err.substr(0, head.size()), head) << err;
  // The search starts after the head, so a function name that appears inside the message cannot
  // satisfy it.
  EXPECT_NE(err.find("orvane::agent::Main", head.size()), std::string::npos) << err;
}

TEST(Startup, VersionLine) {
  // Every list leaves the switch on. A boolean flag takes no separate value, so in {"-v", "false"}
  // the word false becomes a positional argument. "-c=" gives an empty config path and is
  // accepted, and "-v=T" is accepted as true.
  for (std::vector<std::string> arguments :
       {std::vector<std::string>{"-v"}, {"-v", "false"}, {"-c=", "-v"}, {"-port", "1", "-v=T"}}) {
    ProcessResult result = RunAgent(arguments);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, kVersionLine);
    EXPECT_EQ(result.err, "");
  }
}

TEST(Startup, HelpText) {
  // Each spelling of help, including "-help=1", stops parsing. The -v that follows therefore never
  // prints the version, and the exit status is still 0.
  for (std::string argument : {"-h", "-help", "--help", "-help=1"}) {
    ProcessResult result = RunAgent({argument, "-v"});
    EXPECT_EQ(result.exit_status, 0) << argument;
    EXPECT_EQ(result.out, "") << argument;
    EXPECT_EQ(result.err, Usage()) << argument;
  }
}

TEST(Startup, BadOptionsPrintTheMessageAndTheHelpText) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // Each case expects status 2, an empty stdout, and the message followed by the full usage text.
  // In {"-port", "-v"} the "-v" is taken as the port value, not as the switch. "--x=1" is reported
  // as -x.
  const Case cases[] = {
      {{"-port", "abc"}, R"(invalid value "abc" for flag -port: parse error)"},
      {{"-port", "4294967296"}, R"(invalid value "4294967296" for flag -port: value out of range)"},
      {{"-port", "-v"}, R"(invalid value "-v" for flag -port: parse error)"},
      {{"-port"}, "flag needs an argument: -port"},
      {{"-x"}, "flag provided but not defined: -x"},
      {{"--x=1"}, "flag provided but not defined: -x"},
      {{"---v"}, "bad flag syntax: ---v"},
      {{"-=1"}, "bad flag syntax: -=1"},
      {{"-v=yes"}, R"(invalid boolean value "yes" for -v: parse error)"},
      // Options are checked before any file is read.
      {{"-c", "/nonexistent/orvane.yaml", "-x"}, "flag provided but not defined: -x"},
  };
  for (const Case& c : cases) {
    ProcessResult result = RunAgent(c.arguments);
    EXPECT_EQ(result.exit_status, 2) << c.message;
    EXPECT_EQ(result.out, "") << c.message;
    EXPECT_EQ(result.err, c.message + "\n" + Usage());
  }
}

TEST(Startup, UnreadableFileWritesTheLoggerLineThenTheFatalReport) {
  // Gives one path whose file is missing and one path that is a directory. The two cases fail at
  // different steps: open and read.
  TempDir dir;
  struct Case {
    std::string path;
    std::string error;
  };
  const Case cases[] = {
      {dir.path() + "/missing.yaml",
       "open " + dir.path() + "/missing.yaml: no such file or directory"},
      {dir.path(), "read " + dir.path() + ": is a directory"},
  };
  for (const Case& c : cases) {
    for (std::vector<std::string> arguments :
         {std::vector<std::string>{"-c", c.path}, {"-v", "-c", c.path}}) {
      ProcessResult result = RunAgent(arguments);
      EXPECT_EQ(result.exit_status, 2) << c.error;
      EXPECT_EQ(result.out, "") << c.error;
      // Stderr holds one timestamped logger line followed by the fatal report. The first newline
      // splits the two.
      size_t line_end = result.err.find('\n');
      ASSERT_NE(line_end, std::string::npos) << result.err;
      std::string logger = result.err.substr(0, line_end + 1);
      EXPECT_TRUE(
          std::regex_match(logger, std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d [^\n]*\n)")))
          << logger;
      // The prefix "YYYY/MM/DD HH:MM:SS " is 10 + 1 + 8 + 1 = 20 characters, so substr(20) leaves
      // only the logged error.
      EXPECT_EQ(logger.substr(20), c.error + "\n");
      ExpectFatalReport(result.err.substr(line_end + 1), c.error);
    }
  }
}

TEST(Startup, BadFileEndsTheProcessEvenWithVersionSwitch) {
  TempDir dir;
  // Both port and mode have the wrong YAML type. The report joins the two errors with "\n\t", each
  // with its line and column, so decoding does not stop at the first bad field.
  std::string path = dir.Write("orvane.yaml", "key: hunter2\nport: \"8080\"\nmode: [1]\n");
  ProcessResult result = RunAgent({"-v", "-c", path});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.out, "");
  ExpectFatalReport(
      result.err,
      "yaml: line 2, column 7: port: cannot store a quoted or tagged text in a signed 32-bit "
      "integer\n\tyaml: line 3, column 7: mode: cannot store a sequence in a signed 32-bit "
      "integer");
  // The key value from the file must not appear anywhere in the report.
  EXPECT_EQ(result.err.find("hunter2"), std::string::npos);

  // The unclosed flow sequence is a syntax error rather than a type error, so only the start of
  // the message is fixed.
  std::string broken = dir.Write("broken.yaml", "port: [8080\n");
  result = RunAgent({"-c", broken, "-v"});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.out, "");
  // rfind from position 0 works as a starts-with test.
  EXPECT_EQ(result.err.rfind("panic: yaml: line ", 0), 0u) << result.err;
}

TEST(Startup, GoodFileWithVersionSwitch) {
  TempDir dir;
  // A full file, an empty file, a bare document marker and an unknown key are all accepted without
  // error.
  for (std::string content : {"port: 9000\nkey: k\nmode: 1\n", "", "---\n", "other: 1\n"}) {
    std::string path = dir.Write("orvane.yaml", content);
    ProcessResult result = RunAgent({"-c", path, "-v"});
    EXPECT_EQ(result.exit_status, 0) << content;
    EXPECT_EQ(result.out, kVersionLine) << content;
    EXPECT_EQ(result.err, "") << content;
  }
}

TEST(Startup, ServiceStartsWhenTheVersionSwitchIsNotSet) {
  // None of these turns the switch on. "-v=false" sets it false explicitly. After "--", or after
  // the first positional word "serve", "-v" is a plain argument.
  for (std::vector<std::string> arguments : {std::vector<std::string>{"-c="},
                                             {"-v=false"},
                                             {"--", "-v"},
                                             {"serve", "-v"},
                                             {"-mode", "5"}}) {
    AgentProcess agent(arguments);
    ASSERT_TRUE(agent.started()) << ::testing::PrintToString(arguments);
    // With no key given anywhere, the banner shows an empty key. Waiting for this second line
    // makes sure both banner lines exist before Stdout() is compared.
    EXPECT_TRUE(agent.WaitForStdout("Api key: \n"));
    EXPECT_EQ(agent.Stdout(), "Api port: " + std::to_string(agent.port()) + "\nApi key: \n");
  }
}

TEST(Startup, FileKeyOverridesTheCommandLineKey) {
  TempDir dir;
  std::string path = dir.Write("orvane.yaml", "key: from-file\nmode: 5\n");
  // Both the command line and the file give a key. The file key gets 200 and the command-line key
  // gets 500, so the file value wins.
  AgentProcess agent({"-key", "from-cli", "-c", path});
  ASSERT_TRUE(agent.started());
  auto accepted = HttpGet(agent.port(), "/mtr?key=from-file");
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->status, 200);
  auto refused = HttpGet(agent.port(), "/mtr?key=from-cli");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 500);
}

}  // namespace
}  // namespace orvane::testing
