// What memories (那年今日 and the year in review) are made of, and which items count.
//
// An item counts when it is in one of three lists after post-processing: the owner's posts
// (说说), the guestbook (留言) and the forwards (转发); the other list (其他) and the
// people are left out. It counts for a day when its time is known to the day: the span of
// true times its printed text allows lies within one calendar day (a date alone, a clock
// time, "昨天 08:00"; not "3天前", whose span covers several days, nor a time the parser
// could not read, which is the moment of reading). It counts for an hour when that span
// lies within one clock hour; a date alone is known to the day and not to any hour, and
// never stands for midnight. Lists of people and of messages are not copied: the items
// point into the records they are made from, which must outlive them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/date_time.h"
#include "model/result_lists.h"
#include "model/time_grain.h"

namespace loomhaven::memories {

inline constexpr std::size_t kind_count = 3;

// The three lists memories come from, in this order: 说说, 留言, 转发. An item's `kind`
// is its list's place here.
std::span<const ResultList* const> memory_lists();

struct MemoryItem {
  std::size_t kind = 0;
  // Its place in its own list (newest first, as post-processing leaves it).
  std::size_t index = 0;
  DateTime time;
  bool hour_known = false;
  std::string_view author_uin;
  std::string_view author_name;
  std::string_view text;
  // As the list holds it: a picture address, or the site's local file.
  std::string_view picture;
};

struct MemoryItems {
  // The items known to the day, newest first; equal times in list order, the lists in
  // the order of memory_lists().
  std::vector<MemoryItem> dated;
  // Items of the three lists whose day is not known.
  std::array<std::size_t, kind_count> undated{};
};

// Gathers items list by list (each newest first), then orders them.
class MemoryItemsBuilder {
 public:
  void add(std::size_t kind, std::size_t index, const std::optional<DateTime>& time,
           TimeGrain grain, std::string_view author_uin, std::string_view author_name,
           std::string_view text, std::string_view picture);
  MemoryItems finish();

 private:
  MemoryItems items_;
};

// The items of the post-processed lists; a message's picture is its address.
MemoryItems memory_items(const Lists& lists);

// The record an item of memory_items(lists) was made from.
const MessagePtr& message_of(const Lists& lists, const MemoryItem& item);

// "2019年12月21日".
std::string chinese_date(int year, int month, int day);

}  // namespace loomhaven::memories
