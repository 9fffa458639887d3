#include "sysinfo/white_space.h"

#include <array>

namespace orvane::sysinfo {
namespace {

// UTF-8 forms of the white space outside ASCII. Each begins with a lead byte, so a match is
// never the tail of another character.
constexpr std::array<std::string_view, 19> kWideSpaces = {
    "\u0085", "\u00a0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",
    "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200a",
    "\u2028", "\u2029", "\u202f", "\u205f", "\u3000"};

// The length of the white space character at the start of `text`, or 0.
size_t SpaceLength(std::string_view text) {
  switch (text.front()) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
      return 1;
  }
  // Every wide space starts with a byte above ASCII; plain text never pays for the search.
  if (static_cast<unsigned char>(text.front()) < 0x80) return 0;
  for (std::string_view space : kWideSpaces) {
    if (text.starts_with(space)) return space.size();
  }
  return 0;
}

}  // namespace

std::vector<std::string_view> SplitWhiteSpace(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    size_t space = SpaceLength(text.substr(i));
    if (space == 0) {
      ++i;
      continue;
    }
    if (i > start) fields.push_back(text.substr(start, i - start));
    i += space;
    start = i;
  }
  if (i > start) fields.push_back(text.substr(start, i - start));
  return fields;
}

}  // namespace orvane::sysinfo
