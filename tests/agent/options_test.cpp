/*
 * Exercises FlagSet with the agent's options bound by RegisterOptions, checking defaults, accepted
 * spellings, error messages and usage text. ParseAgentOptions prefills the bound Config,
 * registers, then parses; each test reads back the ParseOutcome kind and message together with the
 * bound variables. Registration writes each default into its variable at once, and Parse writes
 * each value as it reads it, so a failure leaves earlier flags applied. Integer values accept the
 * base prefixes 0x, 0b, 0o and a leading 0, and underscores between digits. Parsing stops at the
 * first argument that is not a flag.
 */
#include "agent/options.h"

#include <gtest/gtest.h>

#include "agent/agent_options.h"

namespace orvane::agent {
namespace {

using Kind = ParseOutcome::Kind;

// Config and switches are the variables the flags write into; outcome says how parsing ended.
struct Parsed {
  ParseOutcome outcome;
  Config config;
  StartupSwitches switches;
};

Parsed ParseAgentOptions(const std::vector<std::string>& arguments) {
  Parsed parsed;
  // No default equals these values, so a test can see that registration overwrote each of them.
  parsed.config = {-1, "stale", -1};
  FlagSet flags("orvane");
  RegisterOptions(flags, parsed.config, parsed.switches);
  // The arguments hold no program name; the first element is already read as a possible flag.
  parsed.outcome = flags.Parse(arguments);
  return parsed;
}

TEST(AgentOptions, RegistrationStoresTheDefaults) {
  Parsed parsed = ParseAgentOptions({});
  EXPECT_EQ(parsed.outcome.kind, Kind::kParsed);
  EXPECT_EQ(parsed.config.Mode, 0);
  EXPECT_EQ(parsed.config.Key, "");
  EXPECT_EQ(parsed.config.Port, 8080);
  EXPECT_EQ(parsed.switches.config_path, "");
  EXPECT_FALSE(parsed.switches.show_version);
}

TEST(AgentOptions, ParsesTheCommandLine) {
  struct Case {
    std::vector<std::string> arguments;
    std::int32_t mode;
    std::string key;
    std::int32_t port;
    std::string config_path;
    bool show_version;
  };
  // 0x1F90 is hex for 8080, 010 is octal 8, 0b101 is 5 and 0O17 is 15. "serve", "--", "-" and ""
  // each end parsing before -v. A string flag takes the next argument even when it starts with a
  // dash. The last of repeated flags wins.
  const Case cases[] = {
      {{"-v"}, 0, "", 8080, "", true},
      // A boolean never takes the next argument, and "false" then ends parsing.
      {{"-v", "false"}, 0, "", 8080, "", true},
      {{"-v=false"}, 0, "", 8080, "", false},
      {{"serve", "-v"}, 0, "", 8080, "", false},
      {{"--", "-v"}, 0, "", 8080, "", false},
      {{"-", "-v"}, 0, "", 8080, "", false},
      {{"", "-v"}, 0, "", 8080, "", false},
      {{"-port", "0x1F90"}, 0, "", 8080, "", false},
      {{"-port", "010"}, 0, "", 8, "", false},
      {{"-port", "1_000"}, 0, "", 1000, "", false},
      {{"--port=0b101"}, 0, "", 5, "", false},
      {{"-port=0O17"}, 0, "", 15, "", false},
      {{"-port", "0x_1f"}, 0, "", 31, "", false},
      {{"-port", "0_17"}, 0, "", 15, "", false},
      {{"-port", "+7"}, 0, "", 7, "", false},
      {{"-port", "-2147483648"}, 0, "", -2147483648, "", false},
      {{"-port", "2147483647"}, 0, "", 2147483647, "", false},
      {{"-port", "1", "-port", "2"}, 0, "", 2, "", false},
      {{"-mode", "5"}, 5, "", 8080, "", false},
      {{"-key", "-v"}, 0, "-v", 8080, "", false},
      {{"--key=a=b"}, 0, "a=b", 8080, "", false},
      {{"-key="}, 0, "", 8080, "", false},
      {{"-c="}, 0, "", 8080, "", false},
      {{"-c", "conf.yaml", "-v=1"}, 0, "", 8080, "conf.yaml", true},
  };
  for (const Case& c : cases) {
    Parsed parsed = ParseAgentOptions(c.arguments);
    std::string label = ::testing::PrintToString(c.arguments);
    // The outcome message is printed only to explain an unexpected failure.
    EXPECT_EQ(parsed.outcome.kind, Kind::kParsed) << label << ": " << parsed.outcome.message;
    EXPECT_EQ(parsed.config.Mode, c.mode) << label;
    EXPECT_EQ(parsed.config.Key, c.key) << label;
    EXPECT_EQ(parsed.config.Port, c.port) << label;
    EXPECT_EQ(parsed.switches.config_path, c.config_path) << label;
    EXPECT_EQ(parsed.switches.show_version, c.show_version) << label;
  }
}

TEST(AgentOptions, BooleanSpellings) {
  // Only these six spellings are accepted for each value; any other word, such as "yes", is
  // rejected.
  for (std::string word : {"1", "t", "T", "TRUE", "true", "True"}) {
    Parsed parsed = ParseAgentOptions({"-v=" + word});
    EXPECT_EQ(parsed.outcome.kind, Kind::kParsed) << word;
    EXPECT_TRUE(parsed.switches.show_version) << word;
  }
  for (std::string word : {"0", "f", "F", "FALSE", "false", "False"}) {
    // The leading -v first sets true, so the false must come from the -v=word form overriding it.
    Parsed parsed = ParseAgentOptions({"-v", "-v=" + word});
    EXPECT_EQ(parsed.outcome.kind, Kind::kParsed) << word;
    EXPECT_FALSE(parsed.switches.show_version) << word;
  }
}

TEST(AgentOptions, RejectsBadCommandLines) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // Values are quoted with backslash escapes for quotes, backslashes, newlines and non-printable
  // bytes. Digits beyond the int32 range are "value out of range", but any stray character makes
  // it a parse error. Names are case-sensitive, so -V is undefined. Three dashes or an empty name
  // are bad syntax.
  const Case cases[] = {
      {{"-port", "abc"}, R"(invalid value "abc" for flag -port: parse error)"},
      {{"-port", "2147483648"}, R"(invalid value "2147483648" for flag -port: value out of range)"},
      {{"-mode", "-2147483649"},
       R"(invalid value "-2147483649" for flag -mode: value out of range)"},
      {{"-port", "99999999999999999999999"},
       R"(invalid value "99999999999999999999999" for flag -port: value out of range)"},
      {{"-port", "99999999999999999999999x"},
       R"(invalid value "99999999999999999999999x" for flag -port: parse error)"},
      {{"-port="}, R"(invalid value "" for flag -port: parse error)"},
      {{"-port", "1__0"}, R"(invalid value "1__0" for flag -port: parse error)"},
      {{"-port", "_1"}, R"(invalid value "_1" for flag -port: parse error)"},
      {{"-port", "1_"}, R"(invalid value "1_" for flag -port: parse error)"},
      {{"-port", "0x"}, R"(invalid value "0x" for flag -port: parse error)"},
      {{"-port", "0b2"}, R"(invalid value "0b2" for flag -port: parse error)"},
      {{"-port", "08"}, R"(invalid value "08" for flag -port: parse error)"},
      {{"-port", "+-1"}, R"(invalid value "+-1" for flag -port: parse error)"},
      {{"-port", " 1"}, R"(invalid value " 1" for flag -port: parse error)"},
      {{"-port", "-v"}, R"(invalid value "-v" for flag -port: parse error)"},
      {{"-port", "a\"b\\\n\x01\xff"},
       R"(invalid value "a\"b\\\n\x01\xff" for flag -port: parse error)"},
      {{"-port"}, "flag needs an argument: -port"},
      {{"-v", "--key"}, "flag needs an argument: -key"},
      {{"-x"}, "flag provided but not defined: -x"},
      {{"--x=1"}, "flag provided but not defined: -x"},
      {{"-V"}, "flag provided but not defined: -V"},
      {{"---v"}, "bad flag syntax: ---v"},
      {{"-=1"}, "bad flag syntax: -=1"},
      {{"--=1"}, "bad flag syntax: --=1"},
      {{"-v=yes"}, R"(invalid boolean value "yes" for -v: parse error)"},
      {{"-v="}, R"(invalid boolean value "" for -v: parse error)"},
  };
  for (const Case& c : cases) {
    Parsed parsed = ParseAgentOptions(c.arguments);
    std::string label = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(parsed.outcome.kind, Kind::kError) << label;
    EXPECT_EQ(parsed.outcome.message, c.message) << label;
  }
}

TEST(AgentOptions, ParsingStopsAtTheFirstError) {
  // The second -port takes -v as its value and fails. Port therefore keeps 1, and the later -v and
  // -port 3 are never read.
  Parsed parsed = ParseAgentOptions({"-port", "1", "-port", "-v", "-port", "3"});
  EXPECT_EQ(parsed.outcome.kind, Kind::kError);
  EXPECT_EQ(parsed.config.Port, 1);
  EXPECT_FALSE(parsed.switches.show_version);
}

TEST(AgentOptions, HelpRequests) {
  // Help in any spelling ends parsing before the unknown -x is reached. When -x comes first, its
  // error wins.
  for (std::string argument : {"-h", "-help", "--help", "-help=1", "--h"}) {
    EXPECT_EQ(ParseAgentOptions({argument, "-x"}).outcome.kind, Kind::kHelp) << argument;
  }
  EXPECT_EQ(ParseAgentOptions({"-x", "-h"}).outcome.kind, Kind::kError);
}

TEST(AgentOptions, UsageText) {
  Config config;
  StartupSwitches switches;
  // The set's name appears only in the first usage line.
  FlagSet flags("./build/orvane");
  RegisterOptions(flags, config, switches);
  // Flags are listed by name. A one-letter boolean shares its line with its usage, while typed
  // flags name their type. Only the default 8080 is shown, because zero values and the empty
  // string are omitted.
  EXPECT_EQ(flags.Usage(),
            "Usage of ./build/orvane:\n"
            "  -c string\n"
            "    \tconfig path\n"
            "  -key string\n"
            "    \taccess key\n"
            "  -mode int\n"
            "    \taccess mode\n"
            "  -port int\n"
            "    \tport (default 8080)\n"
            "  -v\tshow version\n");
}

TEST(FlagSet, UsageShowsDefaultsOtherThanZeroAndIndentsLongUsages) {
  std::string name;
  std::int32_t count = 0;
  bool verbose = false;
  bool quiet = false;
  FlagSet flags("tool");
  flags.Text("name", name, "a \"b\"", "who to greet");
  flags.Integer("n", count, -3, "how many\ntimes");
  flags.Boolean("verbose", verbose, true, "talk");
  flags.Boolean("q", quiet, false, "hush");
  // Registration stores each default into its bound variable immediately.
  EXPECT_EQ(name, "a \"b\"");
  EXPECT_EQ(count, -3);
  EXPECT_TRUE(verbose);
  // A text default is printed quoted with escapes, and a false default is omitted. Each line of a
  // multi-line usage gets the same indent. A multi-letter boolean puts its usage on a line of its
  // own.
  EXPECT_EQ(flags.Usage(),
            "Usage of tool:\n"
            "  -n int\n"
            "    \thow many\n"
            "    \ttimes (default -3)\n"
            "  -name string\n"
            "    \twho to greet (default \"a \\\"b\\\"\")\n"
            "  -q\thush\n"
            "  -verbose\n"
            "    \ttalk (default true)\n");
}

}  // namespace
}  // namespace orvane::agent
