// The ranks of the records the archive holds, as a page commit reads them while it
// matches and places a page: a record's rank, the ranks around it, and where a walk
// stands. Ascending ranks are the feed from newest to oldest.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "archive/archive.h"

namespace loomhaven::page_commit {

// Before every record and after every record: the ends a page may be placed against.
inline constexpr std::int64_t top_of_feed = std::numeric_limits<std::int64_t>::min();
inline constexpr std::int64_t end_of_feed = std::numeric_limits<std::int64_t>::max();

std::optional<std::int64_t> rank_of(sqlite::Database& db, std::int64_t id);

// The rank of the n-th record after (further down the feed than) `rank`, or before it;
// n counts from 1. None when there are fewer records on that side.
std::optional<std::int64_t> nth_rank_after(sqlite::Database& db, std::int64_t rank, std::int64_t n);
std::optional<std::int64_t> nth_rank_before(sqlite::Database& db, std::int64_t rank,
                                            std::int64_t n);

bool archive_is_empty(sqlite::Database& db);

// The rank the page's first item follows: the walk's last item when this page continues
// the walk, the top of the feed for the first page; unknown for a page read again. Read
// again after a renumbering, which moves it.
std::optional<std::int64_t> start_rank(sqlite::Database& db, const PageToCommit& page,
                                       const WalkInfo& walk);

// Where an update stops: the rank of the record that was the top of the feed when it
// began. None for any other walk.
std::optional<std::int64_t> update_stop_rank(sqlite::Database& db, const WalkInfo& walk);

}  // namespace loomhaven::page_commit
