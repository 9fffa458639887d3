/*
 * Two small string helpers. SplitAt slices text on one separator byte and keeps empty pieces, so
 * "" yields one empty piece and "a=" yields "a" and "". LowerAscii lowers only A-Z.
 */
#include "sysinfo/split_text.h"

namespace orvane::sysinfo {

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (size_t end = text.find(separator); end != std::string_view::npos;
       end = text.find(separator, start)) {
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace orvane::sysinfo
