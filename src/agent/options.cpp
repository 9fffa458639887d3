/*
 * Implements a small command-line flag parser. Text, Integer and Boolean each write a default into
 * their destination and record a Flag that keeps a pointer to it. Parse walks the arguments, looks
 * each flag up with Find and stores its value through SetValue, which parses integers with
 * ParseFlagInteger and booleans with ParseBoolean. Usage lists the flags sorted by name.
 * Destinations must outlive the FlagSet, because only their addresses are kept.
 */
#include "agent/options.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "util/quote.h"

namespace orvane::agent {
namespace {

constexpr std::string_view kParseError = "parse error";

// ASCII-only lowering that does not depend on the locale.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Letters give 10 to 35, so one function serves every base; the caller rejects any value that is
// not below the base.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return -1;
}

// A prefix needs a character after it, so "0x" alone is not prefixed; it then reads as octal 0
// followed by "x", which fails.
bool HasBasePrefix(std::string_view digits) {
  if (digits.size() < 3 || digits[0] != '0') return false;
  char marker = Lower(digits[1]);
  return marker == 'x' || marker == 'o' || marker == 'b';
}

// An underscore is allowed only between two digits, or between a base prefix (or the leading
// 0 of an octal number) and a digit.
bool UnderscoresWellPlaced(std::string_view digits, bool after_prefix, bool hex) {
  // after_prefix lets the first underscore follow a removed prefix, as in "0x_ff"; a trailing
  // underscore fails the final check.
  bool after_digit = after_prefix;
  bool after_underscore = false;
  for (char c : digits) {
    if ((c >= '0' && c <= '9') || (hex && Lower(c) >= 'a' && Lower(c) <= 'f')) {
      after_digit = true;
      after_underscore = false;
    } else if (c == '_' && after_digit) {
      after_digit = false;
      after_underscore = true;
    } else {
      return false;
    }
  }
  return !after_underscore;
}

// Only these twelve spellings are accepted; forms such as "tRUE" or "yes" give no value.
std::optional<bool> ParseBoolean(std::string_view text) {
  for (std::string_view word : {"1", "t", "T", "TRUE", "true", "True"}) {
    if (text == word) return true;
  }
  for (std::string_view word : {"0", "f", "F", "FALSE", "false", "False"}) {
    if (text == word) return false;
  }
  return std::nullopt;
}

}  // namespace

// One sign, then a base: the prefixes 0x, 0o and 0b, a leading 0 for octal, or else decimal. For
// example, "-0x10" gives -16 and "010" gives 8.
Result<std::int32_t> ParseFlagInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return Error{std::string(kParseError)};

  std::string_view digits = text;
  int base = 10;
  if (HasBasePrefix(text)) {
    char marker = Lower(text[1]);
    base = marker == 'x' ? 16 : marker == 'o' ? 8 : 2;
    digits.remove_prefix(2);
  } else if (text[0] == '0') {
    base = 8;
    // A lone "0" leaves no digits and yields 0.
    digits.remove_prefix(1);
  }

  // Syntax is checked in full before the range, so that a long run of digits followed by
  // garbage is a parse error, not a range error.
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 32;
  std::uint64_t magnitude = 0;
  bool underscores = false;
  for (char c : digits) {
    if (c == '_') {
      underscores = true;
      continue;
    }
    int digit = DigitValue(c);
    if (digit < 0 || digit >= base) return Error{std::string(kParseError)};
    // Clamping at 2^32 stops the accumulator from overflowing on long inputs, and the clamped
    // value still exceeds every magnitude in range.
    magnitude = std::min(magnitude * static_cast<std::uint64_t>(base) + digit, kLimit);
  }
  // When digits is shorter than text, a prefix or a leading 0 was removed. "1_000" passes, while
  // "1__0" and "_1" are parse errors.
  if (underscores && !UnderscoresWellPlaced(digits, digits.size() < text.size(), base == 16)) {
    return Error{std::string(kParseError)};
  }

  constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int32_t>::max();
  // A negative number allows one more, so "-2147483648" parses and "2147483648" is out of range.
  if (magnitude > kMaxPositive + (negative ? 1 : 0)) return Error{"value out of range"};
  std::int64_t value =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return static_cast<std::int32_t>(value);
}

void FlagSet::Text(std::string name, std::string& destination, std::string default_value,
                   std::string usage) {
  destination = default_value;
  // The default is quoted for Usage, and an empty default counts as zero, which hides "(default
  // …)".
  flags_.push_back({std::move(name), std::move(usage), QuoteText(default_value),
                    default_value.empty(), &destination});
}

void FlagSet::Integer(std::string name, std::int32_t& destination, std::int32_t default_value,
                      std::string usage) {
  destination = default_value;
  // A default of 0 counts as zero and is left out of Usage.
  flags_.push_back({std::move(name), std::move(usage), std::to_string(default_value),
                    default_value == 0, &destination});
}

void FlagSet::Boolean(std::string name, bool& destination, bool default_value, std::string usage) {
  destination = default_value;
  flags_.push_back({std::move(name), std::move(usage), default_value ? "true" : "false",
                    !default_value, &destination});
}

const FlagSet::Flag* FlagSet::Find(std::string_view name) const {
  for (const Flag& flag : flags_) {
    if (flag.name == name) return &flag;
  }
  return nullptr;
}

// The destination's type picks the parse; a failed parse leaves the destination unchanged.
Result<void> FlagSet::SetValue(const Flag& flag, const std::string& value) {
  if (auto* text = std::get_if<std::string*>(&flag.destination)) {
    **text = value;
    return {};
  }
  if (auto* integer = std::get_if<std::int32_t*>(&flag.destination)) {
    Result<std::int32_t> parsed = ParseFlagInteger(value);
    if (!parsed) return parsed.error();
    **integer = *parsed;
    return {};
  }
  std::optional<bool> parsed = ParseBoolean(value);
  if (!parsed) return Error{std::string(kParseError)};
  *std::get<bool*>(flag.destination) = *parsed;
  return {};
}

// Parsing stops at the first argument that is not a flag, or after "--"; one or two leading dashes
// mean the same. The first element is examined like all the others.
ParseOutcome FlagSet::Parse(const std::vector<std::string>& arguments) {
  using Kind = ParseOutcome::Kind;
  for (size_t next = 0; next < arguments.size();) {
    const std::string& argument = arguments[next];
    // A lone "-" or an empty argument is not a flag and ends parsing without an error.
    if (argument.size() < 2 || argument[0] != '-') break;
    ++next;
    if (argument == "--") break;

    std::string name = argument.substr(argument[1] == '-' ? 2 : 1);
    // A name that starts with "-" or "=", as in "---x" or "-=x", is a syntax error.
    if (name.empty() || name[0] == '-' || name[0] == '=') {
      return {Kind::kError, "bad flag syntax: " + argument};
    }
    bool has_value = false;
    std::string value;
    // "-port=9000" splits into the name port and the value 9000, and "-key=" gives an empty value.
    if (size_t equals = name.find('=', 1); equals != std::string::npos) {
      has_value = true;
      value = name.substr(equals + 1);
      name.resize(equals);
    }

    const Flag* flag = Find(name);
    if (flag == nullptr) {
      // Help is reported only when no flag named h or help is registered.
      if (name == "h" || name == "help") return {Kind::kHelp, {}};
      return {Kind::kError, "flag provided but not defined: -" + name};
    }

    if (std::holds_alternative<bool*>(flag->destination)) {
      // A boolean never takes a separate argument: "-v false" sets true, and "false" then ends
      // parsing, so only "-v=false" clears it.
      if (!has_value) value = "true";
      if (Result<void> set = SetValue(*flag, value); !set) {
        return {Kind::kError, "invalid boolean value " + QuoteText(value) + " for -" + name + ": " +
                                  set.error().message};
      }
      continue;
    }
    if (!has_value) {
      // Otherwise the next argument is taken even when it starts with "-", so "-key -v" sets the
      // key to "-v".
      if (next == arguments.size()) return {Kind::kError, "flag needs an argument: -" + name};
      value = arguments[next++];
    }
    if (Result<void> set = SetValue(*flag, value); !set) {
      return {Kind::kError, "invalid value " + QuoteText(value) + " for flag -" + name + ": " +
                                set.error().message};
    }
  }
  return {};
}

std::string FlagSet::Usage() const {
  // The entries are listed in byte-wise name order, not in registration order.
  std::vector<const Flag*> sorted;
  for (const Flag& flag : flags_) sorted.push_back(&flag);
  std::sort(sorted.begin(), sorted.end(),
            [](const Flag* a, const Flag* b) { return a->name < b->name; });

  std::string text = "Usage of " + program_ + ":\n";
  for (const Flag* flag : sorted) {
    std::string entry = "  -" + flag->name;
    if (std::holds_alternative<std::string*>(flag->destination)) entry += " string";
    if (std::holds_alternative<std::int32_t*>(flag->destination)) entry += " int";
    // A one-letter boolean keeps its usage on the same line; longer entries move it below.
    entry += entry.size() <= 4 ? "\t" : "\n    \t";
    for (char c : flag->usage) {
      entry += c;
      // The continuation lines of a multi-line usage keep the same tab indentation as the first
      // one.
      if (c == '\n') entry += "    \t";
    }
    // For example, -port with default 8080 ends in "(default 8080)", while -c with an empty
    // default shows no default.
    if (!flag->default_is_zero) entry += " (default " + flag->default_text + ")";
    text += entry + "\n";
  }
  return text;
}

}  // namespace orvane::agent
