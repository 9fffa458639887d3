/*
 * Checks the two text formats of a fatal report: LoggerLine prefixes a message with the local date
 * and time, and FatalReport tab-indents the message's continuation lines.
 */
#include "agent/fatal_report.h"

#include <gtest/gtest.h>

#include <ctime>

#include "support/test_support.h"

namespace orvane::agent {
namespace {

TEST(FatalReport, LoggerLineHasLocalDateAndTime) {
  orvane::testing::ScopedEnv zone("TZ", "Asia/Shanghai");
  tzset();
  // 2009-11-10 23:00:00 UTC is 07:00 the next morning in Shanghai.
  EXPECT_EQ(LoggerLine("open x: no such file or directory", 1257894000),
            "2009/11/11 07:00:00 open x: no such file or directory\n");
  // 1257894000 − 25201 s is 15:59:59 UTC, which is one second before midnight at +8 hours.
  EXPECT_EQ(LoggerLine("", 1257894000 - 7 * 3600 - 1), "2009/11/10 23:59:59 \n");
}

TEST(FatalReport, IndentsContinuationLinesOfTheMessage) {
  EXPECT_EQ(FatalReport("one\ntwo\n", "frame 1\nframe 2\n"),
            "panic: one\n\ttwo\n\t\n\nframe 1\nframe 2\n");
  EXPECT_EQ(FatalReport("bad", ""), "panic: bad\n\n");
}

}  // namespace
}  // namespace orvane::agent
