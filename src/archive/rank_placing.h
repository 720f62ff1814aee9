// Where a matched page's new items go in the feed's order.
//
// Every record has a rank; ascending ranks are the feed from newest to oldest. A page is
// placed by the items on it that the archive already holds (its anchors): a new item goes
// after the item before it on the page (or, for the page's first items, after the walk's
// last item or the top of the feed) and before the next held item. A first walk leaves a
// wide gap between neighbours; when a gap has no room left, every rank is renumbered in
// the same transaction.
//
// Only anchors that agree with the page's order place new items: the longest run of held
// items whose ranks rise as the page goes on (and, for a page that continues the walk,
// lie past where the walk stands). A held item out of that run (an old item moved up, an
// item the walk passed already) keeps its place and places nothing, so one walk always
// puts its new items in the order it met them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "archive/archive.h"
#include "archive/page_items.h"

namespace loomhaven::page_commit {

// Marks the page's anchors: the longest run of matched items whose ranks rise with the
// page, past the walk's position when it is known. Of runs equally long, the one that
// ends earliest in the feed (so an update's new items go on top, not behind an old item
// that moved up). `update_stop`: the rank of the update's old top (update_stop_rank).
void choose_anchors(MatchedPage& page, std::optional<std::int64_t> update_stop);

// Ranks for `count` new items between the ranks `low` and `high`, both left out: spread
// evenly between two records, `gap` apart above the top one (low is top_of_feed) or below
// the last one (high is end_of_feed), never both. None when two records have no room.
std::optional<std::vector<std::int64_t>> spread_ranks(std::int64_t low, std::int64_t high,
                                                      std::int64_t count, std::int64_t gap);

// Ranks for every new item of the page; false when the page shares nothing with the
// archive and cannot be placed. Renumbers the archive once when a gap is too narrow, and
// reads the held items' ranks again after it.
bool place_new_items(sqlite::Database& db, MatchedPage& page, const PageToCommit& where,
                     const WalkInfo& walk, std::int64_t gap);

}  // namespace loomhaven::page_commit
