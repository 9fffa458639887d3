#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "util/result.h"

namespace orvane::agent {

// What a command line came to. The caller writes the output and picks the exit status, so
// that the parser itself never ends the process.
struct ParseOutcome {
  enum class Kind { kParsed, kHelp, kError };
  Kind kind = Kind::kParsed;
  std::string message;  // for kError: the message line, without its line feed
};

// A small set of named options, each bound to a variable that receives the default at
// registration and the given value while parsing.
class FlagSet {
 public:
  explicit FlagSet(std::string program) : program_(std::move(program)) {}

  // The destinations must outlive the set.
  void Text(std::string name, std::string& destination, std::string default_value,
            std::string usage);
  void Integer(std::string name, std::int32_t& destination, std::int32_t default_value,
               std::string usage);
  void Boolean(std::string name, bool& destination, bool default_value, std::string usage);

  // Reads the arguments after the program's name, left to right, stopping at the first one
  // that is not an option.
  ParseOutcome Parse(const std::vector<std::string>& arguments);

  // "Usage of PROGRAM:" and one entry per option in ascending byte order of the names.
  std::string Usage() const;

 private:
  struct Flag {
    std::string name;
    std::string usage;
    std::string default_text;
    bool default_is_zero;
    std::variant<std::string*, std::int32_t*, bool*> destination;
  };

  const Flag* Find(std::string_view name) const;
  static Result<void> SetValue(const Flag& flag, const std::string& value);

  std::string program_;
  std::vector<Flag> flags_;
};

// A signed 32-bit integer with optional sign and a 0x, 0o, 0b or leading 0 base prefix;
// underscores may separate digits and follow the prefix. A failure's message is the reason:
// "parse error" or "value out of range".
Result<std::int32_t> ParseFlagInteger(std::string_view text);

}  // namespace orvane::agent
