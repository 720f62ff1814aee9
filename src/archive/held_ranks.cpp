/*
 * Turns record ids and places in the feed into ranks, with one small query each. A walk names its
 * last and stop records by id, so both walk functions go through rank_of and give the rank as it
 * stands at the call, even after a renumbering.
 */
#include "archive/held_ranks.h"

#include "archive/sqlite_db.h"

namespace loomhaven::page_commit {

std::optional<std::int64_t> rank_of(sqlite::Database& db, std::int64_t id) {
  auto statement = db.prepare("SELECT rank FROM messages WHERE id = ?1");
  statement.bind(1, id);
  if (!statement.step()) return std::nullopt;
  return statement.int64(0);
}

std::optional<std::int64_t> nth_rank_after(sqlite::Database& db, std::int64_t rank,
                                           std::int64_t n) {
  auto statement =
      db.prepare("SELECT rank FROM messages WHERE rank > ?1 ORDER BY rank LIMIT 1 OFFSET ?2");
  // The offset skips n - 1 records: with ranks 10, 20 and 30, rank 10 and n = 2 give 30.
  statement.bind(1, rank).bind(2, n - 1);
  if (!statement.step()) return std::nullopt;
  return statement.int64(0);
}

std::optional<std::int64_t> nth_rank_before(sqlite::Database& db, std::int64_t rank,
                                            std::int64_t n) {
  auto statement =
      db.prepare("SELECT rank FROM messages WHERE rank < ?1 ORDER BY rank DESC LIMIT 1 OFFSET ?2");
  // Descending order puts the nearest earlier record first, at n = 1.
  statement.bind(1, rank).bind(2, n - 1);
  if (!statement.step()) return std::nullopt;
  return statement.int64(0);
}

bool archive_is_empty(sqlite::Database& db) {
  auto statement = db.prepare("SELECT NOT EXISTS (SELECT 1 FROM messages)");
  // This SELECT yields one row even for an empty table, so the step's result is not checked.
  statement.step();
  return statement.int64(0) != 0;
}

std::optional<std::int64_t> start_rank(sqlite::Database& db, const PageToCommit& page,
                                       const WalkInfo& walk) {
  if (page.offset == 0) return top_of_feed;
  // With follows_last a page continues the walk whatever its offset.
  if ((page.offset == walk.next_offset || page.follows_last) && walk.last_message) {
    return rank_of(db, *walk.last_message);
  }
  return std::nullopt;
}

std::optional<std::int64_t> update_stop_rank(sqlite::Database& db, const WalkInfo& walk) {
  if (walk.kind != WalkKind::update || !walk.stop_message) return std::nullopt;
  return rank_of(db, *walk.stop_message);
}

}  // namespace loomhaven::page_commit
