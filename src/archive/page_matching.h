// Which of a page's items the archive holds already, and as which record.
//
// An item is a held record with the same author, text and picture whose time span
// overlaps its own (the closest one in time when several do). An item whose time says
// nothing (none printed, or one that does not read) is told apart by its place: it is a
// held record with the same printed text between the same two matched items. A record the
// walk has passed already is the same item only where the feed moved on between two pages
// and the page begins with the last items of the one before; anywhere else an item alike
// in every field is another item (the same words posted twice the same day, say).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "archive/page_items.h"

namespace loomhaven::sqlite {
class Database;
}

namespace loomhaven::page_commit {

// The page's items, each with the held record it is (if any). `start`: the rank the
// page's first item follows when the page continues its walk (start_rank), which is also
// where the walk stands.
MatchedPage match_page(sqlite::Database& db, const std::vector<FeedItem>& items,
                       std::optional<std::int64_t> start);

}  // namespace loomhaven::page_commit
