/*
 * Checks how the search bar's typed fields become a message filter. read_filter_date turns one
 * date text into the first or last moment of the period it names, and read_search combines the
 * text, two dates and a person into a MessageFilter or a reason for refusal.
 */
#include <gtest/gtest.h>

#include "archive/search_request.h"

namespace loomhaven {
namespace {

// One typed text with its expected reading at each edge; nullopt means the text is refused.
struct DateCase {
  const char* text;
  std::optional<DateTime> start;
  std::optional<DateTime> end;
};

TEST(SearchRequest, ReadsDatesAsWholeDaysMonthsAndYears) {
  // The end edge is inclusive, so it is the last moment of the day, 23:59:59.999999, not the next
  // midnight.
  const auto last = [](int y, int m, int d) { return DateTime::make(y, m, d, 23, 59, 59, 999999); };
  // The period is as wide as the text is precise: "2020-02" runs from 1 to 29 February, a leap
  // year, while "2019年2月" ends on the 28th. Dates that do not exist, such as 2019-02-30, are
  // refused and not moved to a nearby day.
  const DateCase cases[] = {
      {"2019-03-04", DateTime::make(2019, 3, 4), last(2019, 3, 4)},
      {" 2019/3/4 ", DateTime::make(2019, 3, 4), last(2019, 3, 4)},
      {"2019.03.04", DateTime::make(2019, 3, 4), last(2019, 3, 4)},
      {"2019年3月4日", DateTime::make(2019, 3, 4), last(2019, 3, 4)},
      {"２０１９－０３－０４", DateTime::make(2019, 3, 4), last(2019, 3, 4)},
      {"2019-03", DateTime::make(2019, 3, 1), last(2019, 3, 31)},
      {"2019年2月", DateTime::make(2019, 2, 1), last(2019, 2, 28)},
      {"2020-02", DateTime::make(2020, 2, 1), last(2020, 2, 29)},
      {"2019", DateTime::make(2019, 1, 1), last(2019, 12, 31)},
      {"2019年", DateTime::make(2019, 1, 1), last(2019, 12, 31)},
      {"2019-02-30", std::nullopt, std::nullopt},
      {"2019-13", std::nullopt, std::nullopt},
      {"2019-3-4-5", std::nullopt, std::nullopt},
      {"2019--3", std::nullopt, std::nullopt},
      {"2019-", std::nullopt, std::nullopt},
      {"0", std::nullopt, std::nullopt},
      {"20190", std::nullopt, std::nullopt},
      {"昨天", std::nullopt, std::nullopt},
      {"2019年3月4日日", std::nullopt, std::nullopt},
      {"2019 03 04", std::nullopt, std::nullopt},
  };
  for (const DateCase& c : cases) {
    EXPECT_EQ(read_filter_date(c.text, DateEdge::start), c.start) << c.text;
    EXPECT_EQ(read_filter_date(c.text, DateEdge::end), c.end) << c.text;
  }
}

TEST(SearchRequest, TurnsTheBarsFieldsIntoAFilterOrAReason) {
  // A refusal becomes a filter with a marker text, so an unexpected one fails the comparison
  // instead of throwing from std::get.
  const auto filter = [](const SearchFields& fields) {
    const auto read = read_search(fields);
    return std::holds_alternative<MessageFilter>(read) ? std::get<MessageFilter>(read)
                                                       : MessageFilter{"(refused)", {}, {}, {}};
  };
  const auto reason = [](const SearchFields& fields) {
    const auto read = read_search(fields);
    return std::holds_alternative<std::string>(read) ? std::get<std::string>(read) : "";
  };

  EXPECT_TRUE(filter({}).is_empty());
  // Blanks alone in a date field count as no date, not as an unreadable one.
  EXPECT_TRUE(filter({"", "  ", "", ""}).is_empty());
  // The text is kept as typed, blanks and operators included.
  EXPECT_EQ(filter({" a OR \"b\" ", "", "", ""}).text, " a OR \"b\" ");
  // Each bound takes its own edge: "2019" as a start gives 1 January, "2019-06" as an end gives 30
  // June.
  const MessageFilter range = filter({"", "2019", "2019-06", "10001"});
  EXPECT_EQ(range.from, DateTime::make(2019, 1, 1));
  EXPECT_EQ(range.until, DateTime::make(2019, 6, 30, 23, 59, 59, 999999));
  EXPECT_EQ(range.person_uin, "10001");
  // One day is a range of its own.
  EXPECT_EQ(filter({"", "2019-03-04", "2019-03-04", ""}).until,
            DateTime::make(2019, 3, 4, 23, 59, 59, 999999));

  // The reason names the field at fault and quotes what was typed.
  EXPECT_EQ(reason({"", "去年", "", ""}), "起始日期无法识别：去年（例如 2019-03-04）");
  EXPECT_EQ(reason({"", "", "2019-02-30", ""}), "结束日期无法识别：2019-02-30（例如 2019-03-04）");
  // The expanded moments are in the wrong order here: 1 January 2020 lies after 31 December 2019.
  EXPECT_EQ(reason({"", "2020", "2019", ""}), "起始日期晚于结束日期");
}

}  // namespace
}  // namespace loomhaven
