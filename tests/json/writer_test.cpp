/*
 * Tests the JSON writer, whose Write returns either the text or an error. Doubles print in
 * shortest round-trip form, integers keep their full type, and strings escape control characters,
 * HTML-sensitive characters and line separators while replacing invalid UTF-8. Map keys come out
 * sorted, while Record keeps insertion order.
 */
#include "json/writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvane::json {
namespace {

// On an error the expectation fails and an empty string is returned, so the comparison still runs.
std::string Encoded(const Value& value) {
  auto out = Write(value);
  EXPECT_TRUE(out.ok()) << out.error().message;
  return out.ok() ? *out : "";
}

TEST(JsonWriter, DoublesUseShortestFormWithPlainAndExponentCutoffs) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.5, "0.5"},
      {1e21, "1e+21"},
      {0.0000001, "1e-7"},
      {100, "100"},
      {1e20, "100000000000000000000"},
      {0.000001, "0.000001"},
      {1.5e-7, "1.5e-7"},
      {2.5e-10, "2.5e-10"},
      {-0.0, "-0"},
      {0.0, "0"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-1234.5, "-1234.5"},
      {123456789012345680000.0, "123456789012345680000"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
      {0.625, "0.625"},
      {3.6893488147419103e19, "36893488147419103000"},
  };
  // Plain notation covers magnitudes from 1e-6 up to below 1e21. Outside that range the exponent
  // form has no padding: 1e21 gives "1e+21" and 1e-7 gives "1e-7". Negative zero keeps its sign.
  for (const auto& c : cases) EXPECT_EQ(Encoded(c.value), c.text) << c.text;
}

TEST(JsonWriter, NonFiniteNumbersFailWithTheirName) {
  // The message names the value, and a non-finite number nested inside an array inside a map fails
  // the whole write.
  EXPECT_EQ(Write(std::nan("")).error().message, "json: unsupported value: NaN");
  EXPECT_EQ(Write(std::numeric_limits<double>::infinity()).error().message,
            "json: unsupported value: +Inf");
  Map nested;
  nested.emplace("single", Array{0.5, -std::numeric_limits<double>::infinity()});
  EXPECT_EQ(Write(nested).error().message, "json: unsupported value: -Inf");
}

TEST(JsonWriter, IntegersKeepTheirFullRange) {
  // Both extremes print exactly, which a conversion through double could not do.
  EXPECT_EQ(Encoded(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ(Encoded(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(Encoded(-3), "-3");
}

TEST(JsonWriter, StringsEscapeControlHtmlAndLineSeparators) {
  struct Case {
    std::string in;
    const char* out;
  } cases[] = {
      {"plain", "\"plain\""},
      {"q\"b\\", "\"q\\\"b\\\\\""},
      {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
      {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
      {std::string("\0", 1), "\"\\u0000\""},
      {"<a>&", "\"\\u003ca\\u003e\\u0026\""},
      {"\xe2\x80\xa8\xe2\x80\xa9", "\"\\u2028\\u2029\""},
      {"\x7f", "\"\x7f\""},
      {"获取系统状态失败", "\"获取系统状态失败\""},
      {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
      // One replacement per byte that starts no valid sequence.
      {"a\xff"
       "b",
       "\"a\\ufffdb\""},
      {"\xe2\x82"
       "a",
       "\"\\ufffd\\ufffda\""},
      {"\xc0\xaf", "\"\\ufffd\\ufffd\""},
      {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
      {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
  };
  for (const auto& c : cases) EXPECT_EQ(Encoded(c.in), c.out) << c.out;
}

TEST(JsonWriter, MapsSortByUnsignedBytesAndRecordsKeepTheirOrder) {
  Map map;
  map.emplace("success", true);
  map.emplace("data", nullptr);
  map.emplace("\xc3\xa9", 1);
  map.emplace("Z", 2);
  map.emplace("da", Array{});
  map.emplace("", Map{});
  // Keys compare as unsigned bytes: "" < "Z" < "da" < "data" < "success" < the key starting 0xc3,
  // which a signed-char comparison would put first.
  EXPECT_EQ(Encoded(map),
            "{\"\":{},\"Z\":2,\"da\":[],\"data\":null,\"success\":true,\"\xc3\xa9\":1}");

  Record record;
  // Add returns the record, so the calls chain, and the output follows the order of the calls.
  record.Add("total", std::uint64_t{5}).Add("available", 1.5).Add("os", "linux");
  EXPECT_EQ(Encoded(record), "{\"total\":5,\"available\":1.5,\"os\":\"linux\"}");
}

}  // namespace
}  // namespace orvane::json
