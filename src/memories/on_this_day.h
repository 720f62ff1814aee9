// 那年今日: the items of today's month and day in earlier years, newest year first. When
// today has none, the nearest day within a week that has some, the coming day before the
// past one at the same distance. On 28 February of a year without 29 February the items
// of 29 February join those of the 28th; a day's "earlier years" are the years before the
// year of the day shown (on 29 December, 1 January three days on shows 1 January of this
// year too, which lies in the past).
#pragma once

#include <string>
#include <vector>

#include "memories/memory_items.h"

namespace loomhaven::memories {

inline constexpr int on_this_day_reach = 7;

struct MemoryYear {
  int year = 0;
  // "3 年前的今天 · 2023" on the day itself; "5 天后 · 2019年12月21日" and
  // "2 天前 · 2019年12月12日" on another day of the week around it.
  std::string label;
  std::vector<const MemoryItem*> items;  // newest first
};

struct OnThisDay {
  DateTime today;
  // The day shown, as a day of today's calendar: today, or up to a week either side.
  DateTime day;
  int offset_days = 0;            // day − today
  std::vector<MemoryYear> years;  // newest first; none when no day of the week has any

  bool empty() const { return years.empty(); }
  std::size_t item_count() const;
};

// `today` counts by its date alone. The result points into `items`.
OnThisDay on_this_day(const MemoryItems& items, const DateTime& today);

// A line above the years: "12月21日", "今天没有往年的内容 · 5 天后，12月26日", or
// "前后一周都没有往年的内容".
std::string on_this_day_heading(const OnThisDay& memories);

}  // namespace loomhaven::memories
