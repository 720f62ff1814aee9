/*
 * Finds the day nearest to today whose month and day carry items from earlier years, and groups
 * those items by year. on_this_day() tries one day after another in the order offset_at() gives
 * and stops at the first with a match; the labels and the heading are then worded from its offset.
 * The grouping relies on the items arriving newest first.
 */
#include "memories/on_this_day.h"

#include <cstdlib>

namespace loomhaven::memories {

namespace {

DateTime date_only(const DateTime& time) { return DateTime{time.year, time.month, time.day}; }

// 0, +1, −1, +2, −2, …: nearer days first, the coming one before the past one.
int offset_at(int step) { return step % 2 == 1 ? (step + 1) / 2 : -(step / 2); }

std::string distance(int offset_days) {
  return std::to_string(std::abs(offset_days)) + (offset_days > 0 ? " 天后" : " 天前");
}

// The day of the label: the days the year's items fall on, one ("2019年12月21日") or both
// of a joined 28 and 29 February ("2020年2月28日、29日").
std::string year_label(const OnThisDay& shown, int year, bool on_28th, bool on_29th) {
  if (shown.offset_days == 0) {
    return std::to_string(shown.day.year - year) + " 年前的今天 · " + std::to_string(year);
  }
  std::string date;
  if (on_28th && on_29th) {
    date = chinese_date(year, 2, 28) + "、29日";
  } else {
    // A year with items of 29 February alone names its own day: 2020-02-29 shown under 28 February
    // 2023 reads "2020年2月29日", not the 28th.
    date = chinese_date(year, shown.day.month, on_29th ? 29 : shown.day.day);
  }
  return distance(shown.offset_days) + " · " + date;
}

}  // namespace

std::size_t OnThisDay::item_count() const {
  std::size_t n = 0;
  for (const MemoryYear& year : years) n += year.items.size();
  return n;
}

OnThisDay on_this_day(const MemoryItems& items, const DateTime& today) {
  OnThisDay shown;
  shown.today = date_only(today);
  shown.day = shown.today;
  const long long base = shown.today.days_since_epoch();
  // With a reach of 7, steps 0 to 14 give the offsets 0, +1, −1 and so on up to +7, −7.
  for (int step = 0; step <= 2 * on_this_day_reach; ++step) {
    const int offset = offset_at(step);
    // Going through day numbers carries the offset over month and year ends: 29 December plus 3 is
    // 1 January of the next year, so `day.year` can differ from today's.
    const DateTime day = shown.today.with_date_from_days(base + offset);
    const bool joins_29th = day.month == 2 && day.day == 28 && !is_valid_date(day.year, 2, 29);
    std::vector<const MemoryItem*> found;
    for (const MemoryItem& item : items.dated) {
      const DateTime& t = item.time;
      if (t.year < day.year && t.month == day.month &&
          (t.day == day.day || (joins_29th && t.day == 29))) {
        found.push_back(&item);
      }
    }
    if (found.empty()) continue;
    shown.day = day;
    shown.offset_days = offset;
    // Newest first already: each year's items lie together.
    for (const MemoryItem* item : found) {
      if (shown.years.empty() || shown.years.back().year != item->time.year) {
        shown.years.push_back(MemoryYear{item->time.year, {}, {}});
      }
      shown.years.back().items.push_back(item);
    }
    for (MemoryYear& year : shown.years) {
      bool on_29th = false;
      bool on_28th = false;
      // Every day but the 29th sets on_28th, whatever the month; the flags gain their February
      // meaning only when combined with joins_29th below.
      for (const MemoryItem* item : year.items) (item->time.day == 29 ? on_29th : on_28th) = true;
      year.label = year_label(shown, year.year, joins_29th && on_28th, joins_29th && on_29th);
    }
    return shown;
  }
  return shown;
}

std::string on_this_day_heading(const OnThisDay& memories) {
  if (memories.empty()) return "前后一周都没有往年的内容";
  const std::string date =
      std::to_string(memories.day.month) + "月" + std::to_string(memories.day.day) + "日";
  if (memories.offset_days == 0) return date;
  return "今天没有往年的内容 · " + distance(memories.offset_days) + "，" + date;
}

}  // namespace loomhaven::memories
