/*
 * Checks the search for the day whose earlier years are shown, against hand-written items and the
 * exact labels expected. Each case of a table is turned into items by the fixture, searched from a
 * given today and compared as labels with texts, together with the offset and the day reached. A
 * second test reads the heading made from such a result, for a match today, a match nearby and
 * none within a week.
 */
#include "memories/on_this_day.h"

#include <gtest/gtest.h>

#include "memory_fixture.h"

namespace loomhaven::memories {
namespace {

using testing::ItemsFrom;
using testing::parse_when;
using testing::Spec;
using testing::texts_of;

struct ShownYear {
  std::string label;
  std::vector<std::string> texts;
  bool operator==(const ShownYear&) const = default;
};

// Lets gtest print the years by label and texts when a comparison fails.
std::ostream& operator<<(std::ostream& out, const ShownYear& year) {
  out << year.label << " [";
  for (const auto& text : year.texts) out << text << ",";
  return out << "]";
}

// An offset of 0 with nothing shown means that no day within a week had an item.
struct Case {
  const char* name;
  const char* today;
  std::vector<Spec> items;
  int offset;
  std::vector<ShownYear> shown;
};

const std::vector<Case>& cases() {
  // Offset 0 gives labels in years; any other offset gives the distance in days and the full date.
  // From 2024-06-15, items on 18 and 12 June are both three days away, and the coming one wins
  // with 3. From 2023-03-02, two days back is 28 February of a common year, so the 29 February of
  // 2020 belongs to it.
  static const std::vector<Case> all = {
      {"the day itself, newest year first, this year's own left out",
       "2024-06-15",
       {{"2023-06-15 09:00", "上午"},
        {"2021-06-15", "只有日期"},
        {"2023-06-15 20:00", "留言", 1},
        {"2024-06-15 08:00", "今天早上"},
        {"2023-06-16 10:00", "第二天"}},
       0,
       {{"1 年前的今天 · 2023", {"留言", "上午"}}, {"3 年前的今天 · 2021", {"只有日期"}}}},
      {"at the same distance the coming day wins",
       "2024-06-15",
       {{"2022-06-18 10:00", "三天后", 2}, {"2022-06-12 10:00", "三天前"}},
       3,
       {{"3 天后 · 2022年6月18日", {"三天后"}}}},
      {"a nearer past day wins over a farther coming one",
       "2024-06-15",
       {{"2020-06-13", "两天前"}, {"2019-06-19 07:00", "四天后"}},
       -2,
       {{"2 天前 · 2020年6月13日", {"两天前"}}}},
      {"nothing within a week",
       "2024-06-15",
       {{"2023-06-23 10:00", "八天后"}, {"2023-06-07 10:00", "八天前"}},
       0,
       {}},
      {"only times known to the day count",
       "2024-06-15",
       {{"2023-06-15 10:00", "三天前写的", 0, "10000", "", TimeGrain::rough},
        {"2023-06-15 10:00", "读不懂的时间", 1, "10000", "", TimeGrain::none},
        {"2023-06-17", "后天"}},
       2,
       {{"2 天后 · 2023年6月17日", {"后天"}}}},
      {"28 February of a common year takes in 29 February",
       "2023-02-28",
       {{"2020-02-29 10:00", "闰日"},
        {"2020-02-28 10:00", "闰日前一天"},
        {"2021-02-28", "平年"},
        {"2022-03-01 10:00", "三月"}},
       0,
       {{"2 年前的今天 · 2021", {"平年"}}, {"3 年前的今天 · 2020", {"闰日", "闰日前一天"}}}},
      {"28 February of a leap year leaves 29 February to its own day",
       "2024-02-28",
       {{"2020-02-29 10:00", "闰日"}},
       1,
       {{"1 天后 · 2020年2月29日", {"闰日"}}}},
      {"29 February shows the leap years' own",
       "2024-02-29",
       {{"2020-02-29 10:00", "闰日"}, {"2023-02-28 10:00", "平年二月底"}},
       0,
       {{"4 年前的今天 · 2020", {"闰日"}}}},
      {"a common year's 28 February reached from March takes in 29 February",
       "2023-03-02",
       {{"2020-02-29 10:00", "闰日"}},
       -2,
       {{"2 天前 · 2020年2月29日", {"闰日"}}}},
      {"both days of a joined February end name both",
       "2023-03-02",
       {{"2020-02-29 10:00", "闰日"}, {"2020-02-28 09:00", "二十八日"}},
       -2,
       {{"2 天前 · 2020年2月28日、29日", {"闰日", "二十八日"}}}},
      {"a week across New Year reaches next year's first days",
       "2024-12-30",
       {{"2024-01-01 00:30", "元旦"}},
       2,
       {{"2 天后 · 2024年1月1日", {"元旦"}}}},
      {"last week is no memory, the same day a year before is",
       "2025-01-02",
       {{"2024-12-31 22:00", "上周"}, {"2023-12-31 22:00", "前年除夕"}},
       -2,
       {{"2 天前 · 2023年12月31日", {"前年除夕"}}}},
      {"29 December to 3 January: a tie across New Year goes forward",
       "2024-12-29",
       {{"2022-01-03 10:00", "五天后"}, {"2021-12-24 10:00", "五天前"}},
       5,
       {{"5 天后 · 2022年1月3日", {"五天后"}}}},
  };
  return all;
}

TEST(OnThisDay, ShowsTheNearestDayOfEarlierYears) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // Must outlive the result below, which points at its items.
    const ItemsFrom from(c.items);
    const DateTime today = parse_when(c.today);
    const OnThisDay shown = on_this_day(from.items, today);
    std::vector<ShownYear> years;
    for (const MemoryYear& year : shown.years) {
      years.push_back({year.label, texts_of(year.items)});
      for (const MemoryItem* item : year.items) EXPECT_EQ(item->time.year, year.year);
    }
    EXPECT_EQ(years, c.shown);
    EXPECT_EQ(shown.offset_days, c.offset);
    // The day shown has to be today moved by the offset, also across a year's end: 2024-12-30 with
    // 2 gives 2025-01-01.
    EXPECT_EQ(shown.day, today.with_date_from_days(today.days_since_epoch() + c.offset));
    EXPECT_EQ(shown.empty(), c.shown.empty());
  }
}

TEST(OnThisDay, TheHeadingSaysWhichDayIsShown) {
  const ItemsFrom from({{"2022-06-18 10:00", "三天后"}, {"2021-06-15 10:00", "当天"}});
  // A today of 23:59 still matches an item of 10:00, since only the date counts.
  EXPECT_EQ(on_this_day_heading(on_this_day(from.items, {2024, 6, 15, 23, 59})), "6月15日");
  // The 15th is one day back and the 18th two days on, so the nearer past day wins.
  EXPECT_EQ(on_this_day_heading(on_this_day(from.items, {2024, 6, 16})),
            "今天没有往年的内容 · 1 天前，6月15日");
  EXPECT_EQ(on_this_day_heading(on_this_day(from.items, {2024, 8, 1})), "前后一周都没有往年的内容");
}

}  // namespace
}  // namespace loomhaven::memories
