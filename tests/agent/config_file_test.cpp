/*
 * Tests DecodeConfig, which decodes YAML text into a Config already filled from the command line.
 * The tests cover which keys are stored, the integer forms accepted for mode and port, the key
 * kept as written, and type errors that leave a field unchanged while other fields are stored. A
 * syntax error must store nothing, error messages must never echo key text, and an empty document
 * must differ from a null one. The last test runs the option parser first, then the file, on the
 * same record.
 */
#include "agent/config_file.h"

#include <gtest/gtest.h>

#include "agent/agent_options.h"

namespace orvane::agent {
namespace {

// What the command line had set before the file is read.
const Config kCommandLine{3, "cli-key", 7000};

struct Decoded {
  Result<void> result;
  Config config;
};

// Each case starts from Mode 3, Key "cli-key" and Port 7000, so an unchanged field shows up as one
// of these values.
Decoded Decode(std::string_view text) {
  Config config = kCommandLine;
  Result<void> result = DecodeConfig(text, config);
  return {result, config};
}

TEST(ConfigFile, StoresValuesOverTheCommandLine) {
  struct Case {
    std::string text;
    std::int32_t mode;
    std::string key;
    std::int32_t port;
  };
  // A later duplicate wins, also in a flow mapping. An empty or null value sets the field to zero
  // or empty, and "NULL" and "Null" count as null too.
  const Case cases[] = {
      {"port: 9000\n", 3, "cli-key", 9000},
      {"mode: 1\nkey: k\n", 1, "k", 7000},
      {"port: 1\nport: 2\n", 3, "cli-key", 2},
      {"{port: 1, port: 2, key: a, key: b}", 3, "b", 2},
      {"port:\nkey:\nmode:\n", 0, "", 0},
      {"port: ~\nkey: ~\nmode: null\n", 0, "", 0},
      {"port: NULL\nkey: Null\n", 3, "", 0},
      {"port: !!null\n", 3, "cli-key", 0},
      // Unknown and differently-cased keys are ignored.
      {"Port: 1\nKEY: x\nother: [1, {a: b}]\n", 3, "cli-key", 7000},
      {"\"port\": 5\n", 3, "cli-key", 5},
      // Only the first document counts, even when a later one is broken.
      {"port: 1\n---\nport: 2\n", 3, "cli-key", 1},
      {"port: 1\n---\n[\n", 3, "cli-key", 1},
      {"%YAML 1.1\n---\nport: 5\n...\n", 3, "cli-key", 5},
      {"a: &p 81\nport: *p\n", 3, "cli-key", 81},
      {"\xef\xbb\xbfport: 5\n", 3, "cli-key", 5},
  };
  for (const Case& c : cases) {
    Decoded decoded = Decode(c.text);
    EXPECT_TRUE(decoded.result.ok()) << c.text << decoded.result.error().message;
    EXPECT_EQ(decoded.config.Mode, c.mode) << c.text;
    EXPECT_EQ(decoded.config.Key, c.key) << c.text;
    EXPECT_EQ(decoded.config.Port, c.port) << c.text;
  }
}

TEST(ConfigFile, IntegerForms) {
  struct Case {
    std::string value;
    std::int32_t port;
  };
  // Accepted forms include underscores anywhere after the first digit, 0x, 0o and leading-zero
  // octal, 0b, and floats truncated toward zero. For example, "1_0.5" reads as 10.5 and is stored
  // as 10. "08" is not valid octal, so it is read as 8.
  const Case cases[] = {
      {"0", 0},
      {"-0", 0},
      {"+12", 12},
      {"8_080", 8080},
      {"1__0", 10},
      {"0x1F90", 8080},
      {"0x_ff", 255},
      {"-0x10", -16},
      {"0o17", 15},
      {"017", 15},
      {"0_17", 15},
      {"0b1010", 10},
      {"-0b1", -1},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483648},
      {"-0x80000000", -2147483648},
      // Floating-point scalars are truncated toward zero.
      {"80.9", 80},
      {"-1.9", -1},
      {".5", 0},
      {"-.5", 0},
      {"7.", 7},
      {"1e3", 1000},
      {"1.5E+2", 150},
      {"1_0.5", 10},
      {"2147483647.9", 2147483647},
      {"-2147483648.9", -2147483648},
      {"1e-400", 0},
      // Not octal, so read as a decimal float.
      {"08", 8},
      {"!!int 42", 42},
      {"!!float 4.2", 4},
  };
  for (const Case& c : cases) {
    Decoded decoded = Decode("port: " + c.value + "\n");
    EXPECT_TRUE(decoded.result.ok()) << c.value << ": " << decoded.result.error().message;
    EXPECT_EQ(decoded.config.Port, c.port) << c.value;
  }
  // Mode accepts the same integer forms as port.
  Decoded both = Decode("mode: 0x10\nport: 0o17\n");
  EXPECT_EQ(both.config.Mode, 16);
  EXPECT_EQ(both.config.Port, 15);
}

TEST(ConfigFile, KeyKeepsTheScalarAsWritten) {
  struct Case {
    std::string value;
    std::string key;
  };
  // The key keeps plain scalars literally, even when they look like numbers, booleans or dates.
  // Quoted scalars are unescaped, and a literal block keeps its final line feed.
  const Case cases[] = {
      {"12345", "12345"},
      {"0x10", "0x10"},
      {"1_000", "1_000"},
      {"1.50", "1.50"},
      {"yes", "yes"},
      {"True", "True"},
      {"2001-12-14", "2001-12-14"},
      {"'a''b'", "a'b"},
      {"\"x\\ty\"", "x\ty"},
      {"\"null\"", "null"},
      {"''", ""},
      {"a b  c", "a b  c"},
      {"|\n  line\n", "line\n"},
  };
  for (const Case& c : cases) {
    Decoded decoded = Decode("key: " + c.value + "\n");
    EXPECT_TRUE(decoded.result.ok()) << c.value << ": " << decoded.result.error().message;
    EXPECT_EQ(decoded.config.Key, c.key) << c.value;
  }
}

TEST(ConfigFile, TypeErrors) {
  // Each case has one bad value, such as quoted text, a boolean, a date, uppercase 0X, a value
  // outside the signed 32-bit range, an infinity or NaN, or a collection. None of them may change
  // any field.
  const std::string cases[] = {
      "port: \"8080\"\n",   "port: '8080'\n",        "port: |\n  80\n",
      "port: !!str 80\n",   "port: true\n",          "port: yes\n",
      "port: off\n",        "port: 2001-12-14\n",    "port: abc\n",
      "port: 1:30\n",       "port: 0X10\n",          "port: 0x\n",
      "port: _1\n",         "port: 0b102\n",         "port: 1e\n",
      "port: .\n",          "port: {a: 1}\n",        "port: [1]\n",
      "port: 2147483648\n", "port: -2147483649\n",   "port: 0x100000000\n",
      "port: 1e10\n",       "port: -2147483649.0\n", "port: .inf\n",
      "port: -.Inf\n",      "port: .nan\n",          "mode: \"1\"\n",
      "key: [a]\n",         "key: {a: b}\n",         "- port\n",
      "just text\n",
  };
  for (const std::string& text : cases) {
    Decoded decoded = Decode(text);
    EXPECT_FALSE(decoded.result.ok()) << text;
    EXPECT_EQ(decoded.config.Port, 7000) << text;
    EXPECT_EQ(decoded.config.Mode, 3) << text;
    EXPECT_EQ(decoded.config.Key, "cli-key") << text;
  }
}

TEST(ConfigFile, ReportsEveryTypeErrorAndStoresTheRest) {
  Decoded decoded = Decode("port: \"80\"\nkey: new-key\nmode: [1]\nport: yes\n");
  ASSERT_FALSE(decoded.result.ok());
  EXPECT_EQ(decoded.result.error().message,
            "yaml: line 1, column 7: port: cannot store a quoted or tagged text in a signed "
            "32-bit integer\n"
            "yaml: line 3, column 7: mode: cannot store a sequence in a signed 32-bit integer\n"
            "yaml: line 4, column 7: port: cannot store a boolean in a signed 32-bit integer");
  EXPECT_EQ(decoded.config.Key, "new-key");
  EXPECT_EQ(decoded.config.Port, 7000);
}

TEST(ConfigFile, SyntaxErrorChangesNothing) {
  Decoded decoded = Decode("port: 9000\nkey: k\nmode: [1\n");
  ASSERT_FALSE(decoded.result.ok());
  EXPECT_EQ(decoded.result.error().message.rfind("yaml: line ", 0), 0u)
      << decoded.result.error().message;
  EXPECT_EQ(decoded.config.Port, 7000);
  EXPECT_EQ(decoded.config.Key, "cli-key");
}

TEST(ConfigFile, MessagesNeverShowTheKey) {
  // Covers bad escapes, a syntax error after a key, a key given the wrong type, and a bare
  // document; none of the messages may contain the key's text.
  for (std::string text :
       {"key: \"hunter\\q2\"\n", "key: \"hunter\\uZZ2\"\n", "key: hunter2\nport: [\n",
        "key: [hunter2]\n", "key: {hunter2: 1}\n", "port: hunter2\n", "hunter2\n"}) {
    Decoded decoded = Decode(text);
    ASSERT_FALSE(decoded.result.ok()) << text;
    EXPECT_EQ(decoded.result.error().message.find("hunter"), std::string::npos)
        << decoded.result.error().message;
    EXPECT_EQ(decoded.result.error().message.find("ZZ"), std::string::npos)
        << decoded.result.error().message;
    EXPECT_EQ(decoded.result.error().message.find(": q"), std::string::npos)
        << decoded.result.error().message;
  }
}

TEST(ConfigFile, EmptyAndNullDocuments) {
  // Text with no document changes nothing.
  for (std::string text : {"", "\n\n", "# only a comment\n", "  # indented\n\n# two\n"}) {
    Decoded decoded = Decode(text);
    EXPECT_TRUE(decoded.result.ok()) << text;
    EXPECT_EQ(decoded.config.Mode, 3) << text;
    EXPECT_EQ(decoded.config.Key, "cli-key") << text;
    EXPECT_EQ(decoded.config.Port, 7000) << text;
  }
  // A null document resets all three fields to zero or empty.
  for (std::string text : {"---\n", "---", "~\n", "null\n", "--- ~\n", "# c\n---\n# c\n"}) {
    Decoded decoded = Decode(text);
    EXPECT_TRUE(decoded.result.ok()) << text;
    EXPECT_EQ(decoded.config.Mode, 0) << text;
    EXPECT_EQ(decoded.config.Key, "") << text;
    EXPECT_EQ(decoded.config.Port, 0) << text;
  }
}

// The file is decoded into the record the options were parsed into.
TEST(ConfigFile, PrecedenceOverOptionsAndDefaults) {
  // Each call parses the flags into a fresh Config, then decodes the file over it.
  auto configure = [](std::vector<std::string> arguments, std::string_view file) {
    Config config;
    StartupSwitches switches;
    FlagSet flags("orvane");
    RegisterOptions(flags, config, switches);
    EXPECT_EQ(flags.Parse(arguments).kind, ParseOutcome::Kind::kParsed);
    EXPECT_TRUE(DecodeConfig(file, config).ok()) << file;
    return config;
  };
  EXPECT_EQ(configure({"-port", "7000"}, "port: 9000\n").Port, 9000);
  EXPECT_EQ(configure({"-port", "7000"}, "mode: 1\n").Port, 7000);
  // Without -port and without a port in the file, the option default 8080 remains.
  EXPECT_EQ(configure({}, "mode: 1\n").Port, 8080);
  // An empty key in the file replaces the one given on the command line.
  EXPECT_EQ(configure({"-key", "cli"}, "key:\n").Key, "");
  EXPECT_EQ(configure({"-key", "cli", "-mode", "5"}, "other: 1\n").Key, "cli");
  EXPECT_EQ(configure({"-mode", "5"}, "# nothing\n").Mode, 5);
}

}  // namespace
}  // namespace orvane::agent
