#include <gtest/gtest.h>

#include <string>

#include "harvest/time_parser.h"
#include "support/recording_sinks.h"

namespace loomhaven {
namespace {

using testing::FixedClock;

constexpr DateTime may_day{2024, 5, 1, 9, 30, 15, 250};

TEST(ParseTimeStrings, ReadsTheFeedsTimeTexts) {
  const FixedClock clock(may_day);
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"2019年3月4日 12:34", "2019-03-04 12:34:00"},
      {"2019年3月4日12:34:56", "2019-03-04 12:34:56"},
      {"2019年03月04日 07:05", "2019-03-04 07:05:00"},
      {"2019 年 3 月 4 日", "2019-03-04 00:00:00"},
      {"2019年3月4号 9:00", "2019-03-04 09:00:00"},
      {"2019年3月4日 12：34", "2019-03-04 12:34:00"},
      {"2019年3月4日 12点34分", "2019-03-04 12:34:00"},
      {"2019年3月4日 8点", "2019-03-04 08:00:00"},
      {"3月4日 12:34", "2024-03-04 12:34:00"},  // through the retry with the year
      {"3月4日", "2024-03-04 00:00:00"},
      {"12月31日 23:59:59", "2024-12-31 23:59:59"},
      {"今天 08:05", "2024-05-01 08:05:00"},
      {"昨天 23:59", "2024-04-30 23:59:00"},
      {"前天 00:00", "2024-04-29 00:00:00"},
      {"昨天", "2024-04-30 00:00:00"},
      {"12:34", "2024-05-01 12:34:00"},
      {"0:00:01", "2024-05-01 00:00:01"},
      {"刚刚", "2024-05-01 09:30:15.000250"},
      {"30秒前", "2024-05-01 09:29:45.000250"},
      {"5分钟前", "2024-05-01 09:25:15.000250"},
      {"2小时前", "2024-05-01 07:30:15.000250"},
      {"10天前", "2024-04-21 09:30:15.000250"},
      {"2019-03-04 12:34:56", "2019-03-04 12:34:56"},
      {"2019-3-4 8:05", "2019-03-04 08:05:00"},  // "2019-3-48:05" once blanks are gone
      {"2019-3-4 12:34", "2019-03-04 12:34:00"},
      {"2019-03-04T12:34", "2019-03-04 12:34:00"},
      {"2019/03/04", "2019-03-04 00:00:00"},
      {"2024年2月29日 10:00", "2024-02-29 10:00:00"},
      {"2019年3月4日\xC2\xA0"
       "12:34",
       "2019-03-04 12:34:00"},  // a no-break space stays
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_time_strings(c.text, clock).to_text(), c.expected) << c.text;
  }
}

TEST(ParseTimeStrings, FallsBackToNowForAnythingElse) {
  const FixedClock clock(may_day);
  const char* unreadable[] = {
      "",
      "   ",
      "不是时间",
      "2019年2月30日",        // impossible date: never wrapped into March
      "2023年2月29日 10:00",  // not a leap year
      "2019年13月1日",
      "2019年3月4日 24:00",
      "25:00",
      "12:60",
      "12:34:60",
      "2019年3月4日 12:34 多余",
      "99999年1月1日",  // over-long numbers are not dates
      "123:45",
      "99999999分钟前",
      "999999天前",  // before year 1
      "0年1月1日",
      "5分钟后",
      "3月4日12",
      "昨天12",
      "2019-02-30",
      "2019-03-0412:34:56extra",
  };
  for (const char* text : unreadable) {
    EXPECT_EQ(parse_time_strings(text, clock), may_day) << text;
  }
}

TEST(ParseTimeStrings, MonthDayOnlyThroughTheCurrentYear) {
  // 29 February exists in 2024 but not in 2023: the retry uses the clock's year.
  EXPECT_EQ(parse_time_strings("2月29日 10:00", FixedClock({2024, 6, 1, 0, 0, 0, 0})).to_text(),
            "2024-02-29 10:00:00");
  const DateTime in_2023{2023, 6, 1, 0, 0, 0, 0};
  EXPECT_EQ(parse_time_strings("2月29日 10:00", FixedClock(in_2023)), in_2023);
  // The parser itself needs the year.
  EXPECT_FALSE(parse_chinese_date_time("3月4日 12:34", in_2023).has_value());
}

TEST(ParseTimeStrings, DayWordsAndRelativeTimesCrossYearBoundaries) {
  const FixedClock clock({2024, 1, 1, 0, 10, 0, 0});
  EXPECT_EQ(parse_time_strings("昨天 12:00", clock).to_text(), "2023-12-31 12:00:00");
  EXPECT_EQ(parse_time_strings("前天 12:00", clock).to_text(), "2023-12-30 12:00:00");
  EXPECT_EQ(parse_time_strings("20分钟前", clock).to_text(), "2023-12-31 23:50:00");
  EXPECT_EQ(parse_time_strings("1天前", FixedClock({2024, 3, 1, 8, 0, 0, 0})).to_text(),
            "2024-02-29 08:00:00");
}

TEST(ParseTimeStrings, RemovesOnlyPlainBlanks) {
  const FixedClock clock(may_day);
  // Blanks may split anything, even numbers, since they are all removed first.
  EXPECT_EQ(parse_time_strings("20 19年3月4日 1 2:3 4", clock).to_text(), "2019-03-04 12:34:00");
  // A line feed is not a blank and not a separator the parser reads.
  EXPECT_EQ(parse_time_strings("2019年3月4日\n12:34", clock), may_day);
}

TEST(ParseTimeStrings, HugeInputsEndQuickly) {
  const FixedClock clock(may_day);
  EXPECT_EQ(parse_time_strings(std::string(1 << 20, '9'), clock), may_day);
  EXPECT_EQ(parse_time_strings(std::string(1 << 20, ' ') + "12:34", clock).to_text(),
            "2024-05-01 12:34:00");
  std::string many_words;
  for (int i = 0; i < 100000; ++i) many_words += "昨天";
  EXPECT_EQ(parse_time_strings(many_words, clock), may_day);
}

// How precise each printed form is: the span of true times around the value read, which
// tells a re-fetched item from another one with the same text, and whether that span
// names the day and the hour (read at 09:30: "刚刚" stays within the hour, "2小时前"
// within the day, "10天前" within neither).
TEST(ReadTimeText, KnowsHowPreciseEachFormIs) {
  constexpr long long slack = 5 * 60;
  const struct {
    const char* text;
    TimeTolerance tolerance;
    TimeGrain grain;
  } cases[] = {
      {"2019年3月4日 12:34:56", {0, 0}, TimeGrain::hour},
      {"2019年3月4日 12:34", {0, 59}, TimeGrain::hour},
      {"2019年3月4日 8点", {0, 3599}, TimeGrain::hour},
      {"2019年3月4日 12点34分", {0, 59}, TimeGrain::hour},
      {"2019年3月4日", {0, 86399}, TimeGrain::day},
      {"3月4日 12:34", {0, 59}, TimeGrain::hour},
      {"2019-03-04 12:34:56", {0, 0}, TimeGrain::hour},
      {"2019/03/04", {0, 86399}, TimeGrain::day},
      {"今天 08:05", {0, 59}, TimeGrain::hour},
      {"昨天", {0, 86399}, TimeGrain::day},
      {"12:34", {0, 59}, TimeGrain::hour},
      {"刚刚", {60 + slack, slack}, TimeGrain::hour},
      {"30秒前", {1 + slack, 1 + slack}, TimeGrain::hour},
      {"5分钟前", {60 + slack, 60 + slack}, TimeGrain::hour},
      {"2小时前", {3600 + slack, 3600 + slack}, TimeGrain::day},
      {"10天前", {86400 + slack, 86400 + slack}, TimeGrain::rough},
  };
  for (const auto& c : cases) {
    const auto read = read_time_text(c.text, may_day);
    ASSERT_TRUE(read.has_value()) << c.text;
    EXPECT_EQ(read->tolerance, c.tolerance) << c.text;
    EXPECT_EQ(grain_of(*read), c.grain) << c.text;
    // The value is the one parse_time_strings gives.
    EXPECT_EQ(read->value, parse_time_strings(c.text, FixedClock(may_day))) << c.text;
  }
  for (const char* unreadable : {"", "不是时间", "2019年2月30日", "5分钟后"}) {
    EXPECT_FALSE(read_time_text(unreadable, may_day).has_value()) << unreadable;
  }
}

}  // namespace
}  // namespace loomhaven
