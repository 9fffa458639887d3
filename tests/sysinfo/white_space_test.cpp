/*
 * Checks that SplitWhiteSpace breaks text into fields at runs of ASCII and non-ASCII white space,
 * yielding no empty fields.
 */
#include "sysinfo/white_space.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane::sysinfo {
namespace {

TEST(SplitWhiteSpace, SplitsAtRunsOfUnicodeWhiteSpace) {
  struct Case {
    std::string text;
    std::vector<std::string_view> fields;
  };
  // Empty or all-space input gives no fields, while other multibyte characters and incomplete byte
  // sequences stay inside their fields.
  const Case cases[] = {
      {"", {}},
      {" \t\r\n\v\f ", {}},
      {"  a  b\tc\n", {"a", "b", "c"}},
      {"a\u00a0b\u3000c\u2009d\u0085e", {"a", "b", "c", "d", "e"}},
      {"\u4e2d\u6587 x", {"\u4e2d\u6587", "x"}},
      {"a\xc2 b\xe2\x80", {"a\xc2", "b\xe2\x80"}},
  };
  // Streaming the input labels whichever case fails.
  for (const auto& c : cases) EXPECT_EQ(SplitWhiteSpace(c.text), c.fields) << c.text;
}

}  // namespace
}  // namespace orvane::sysinfo
