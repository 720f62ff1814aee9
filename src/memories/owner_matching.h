// Which items of a feed list are records of one of the owner's own lists (the post list,
// the guestbook). The feed shows some of those records, with the time it prints for them;
// the list has each of them, with its time to the second. An item is a record when its
// text is the record's and the times agree as far as the item's time tells: the same
// minute for a clock time, the same day for a date alone. An item whose time tells no day
// ("很久以前", "3天前") is a record of the same text that no dated item is. Each record is
// at most one item's, so that a post sent twice in one minute stays two posts.
//
// The feed gives a post's text whole (the service double's feed shows every post of the
// list with the same time and text, the long ones never cut), so a text matches only when
// it is equal: a beginning of the record's text is another text.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/date_time.h"
#include "model/time_grain.h"

namespace loomhaven::memories {

// A feed item or a record, as far as matching looks at it. Times are the service's wall
// clock; a record's is exact, an item's as close as its grain says. An empty text matches
// nothing.
struct MatchEntry {
  std::optional<DateTime> time;
  TimeGrain grain = TimeGrain::none;
  std::string_view text;
};

// For each item, the record it is, or nothing. Items with a clock time are matched first,
// then those with a date alone, then those with neither, each in the items' order and with
// the first record of its minute (day, text) that is left; linear in items and records.
std::vector<std::optional<std::size_t>> match_records(std::span<const MatchEntry> items,
                                                      std::span<const MatchEntry> records);

}  // namespace loomhaven::memories
