#include "archive/rank_placing.h"

#include <algorithm>

#include "archive/held_ranks.h"
#include "archive/sqlite_db.h"

namespace loomhaven::page_commit {

namespace {

enum class Placement { done, unanchored, no_room };

class RankPlacer {
 public:
  RankPlacer(sqlite::Database& db, MatchedPage& page, const PageToCommit& where,
             const WalkInfo& walk, std::int64_t gap)
      : db_(db), items_(page.items), where_(where), walk_(walk), gap_(gap) {}

  bool run() {
    for (int attempt = 0; attempt < 2; ++attempt) {
      const auto placed = try_place();
      if (placed != Placement::no_room) return placed == Placement::done;
      renumber();
    }
    return false;
  }

 private:
  Placement try_place() {
    std::size_t i = 0;
    std::optional<std::int64_t> previous = start_rank(db_, where_, walk_);
    while (i < items_.size()) {
      if (items_[i].match) {
        items_[i].match->rank = *rank_of(db_, items_[i].match->id);
        if (items_[i].anchor) previous = items_[i].match->rank;
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < items_.size() && !items_[end].match) ++end;
      std::optional<std::int64_t> next;
      for (std::size_t j = end; j < items_.size(); ++j) {
        if (items_[j].anchor) {
          next = rank_of(db_, items_[j].match->id);
          break;
        }
      }
      const auto placed = place_run(i, end, previous, next);
      if (placed != Placement::done) return placed;
      previous = items_[end - 1].rank;
      i = end;
    }
    return Placement::done;
  }

  // Ranks for the new items [first, end) between the ranks `low` and `high`.
  Placement place_run(std::size_t first, std::size_t end, std::optional<std::int64_t> low,
                      std::optional<std::int64_t> high) {
    if (!low && !high) {
      if (!archive_is_empty(db_)) return Placement::unanchored;
      // The first page of an empty archive: ranks from the offsets.
      for (std::size_t k = first; k < end; ++k) {
        items_[k].rank = (where_.offset + static_cast<std::int64_t>(k)) * gap_;
      }
      return Placement::done;
    }
    if (!low) {
      const auto before = nth_rank_before(db_, *high, 1);
      low = before ? *before : top_of_feed;
    }
    // No later anchor on the page, or one out of order: the next held record.
    if (!high || *high <= *low) {
      const auto after = nth_rank_after(db_, *low, 1);
      high = after ? *after : end_of_feed;
    }
    if (*low == top_of_feed && *high == end_of_feed) {
      return place_run(first, end, std::nullopt, std::nullopt);
    }
    const auto ranks = spread_ranks(*low, *high, static_cast<std::int64_t>(end - first), gap_);
    if (!ranks) return Placement::no_room;
    for (std::size_t k = first; k < end; ++k) items_[k].rank = (*ranks)[k - first];
    return Placement::done;
  }

  // Every record spaced evenly again, in the same order, with room for this page.
  void renumber() {
    const auto spacing =
        std::max<std::int64_t>(gap_, 2 * (static_cast<std::int64_t>(items_.size()) + 1));
    db_.prepare(
           "UPDATE messages SET rank = numbered.position * ?1 FROM "
           "(SELECT id, row_number() OVER (ORDER BY rank, id) AS position FROM messages) "
           "AS numbered WHERE messages.id = numbered.id")
        .bind(1, spacing)
        .run();
  }

  sqlite::Database& db_;
  std::vector<PageItem>& items_;
  const PageToCommit& where_;
  const WalkInfo& walk_;
  std::int64_t gap_;
};

}  // namespace

void choose_anchors(MatchedPage& page, std::optional<std::int64_t> update_stop) {
  std::vector<PageItem>& items = page.items;
  // An update places its new items above the old top: before it meets that, a held
  // item from further down is an old one that moved up, not an anchor.
  // A plain value and a flag: GCC 12 takes a reset optional for an uninitialised one.
  const std::int64_t old_top = update_stop.value_or(0);
  bool before_old_top = update_stop && !(page.position && *page.position >= old_top);
  std::vector<std::size_t> eligible;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i].match || page.passed(*items[i].match)) continue;
    if (before_old_top) {
      if (items[i].match->rank > old_top) continue;
      before_old_top = false;
    }
    eligible.push_back(i);
  }
  // Patience sorting: tails[k] is the item ending the best rising run of length k + 1.
  std::vector<std::size_t> tails;
  std::vector<std::optional<std::size_t>> before(items.size());
  const auto rank = [&items](std::size_t i) { return items[i].match->rank; };
  for (const std::size_t i : eligible) {
    const auto at =
        std::lower_bound(tails.begin(), tails.end(), i,
                         [&](std::size_t t, std::size_t x) { return rank(t) < rank(x); });
    if (at != tails.begin()) before[i] = *(at - 1);
    if (at == tails.end()) {
      tails.push_back(i);
    } else {
      *at = i;
    }
  }
  if (tails.empty()) return;
  for (std::optional<std::size_t> i = tails.back(); i; i = before[*i]) items[*i].anchor = true;
}

std::optional<std::vector<std::int64_t>> spread_ranks(std::int64_t low, std::int64_t high,
                                                      std::int64_t count, std::int64_t gap) {
  std::vector<std::int64_t> ranks;
  ranks.reserve(static_cast<std::size_t>(count));
  if (low == top_of_feed) {
    // Above everything held: stepping up from the top record.
    for (std::int64_t k = 0; k < count; ++k) ranks.push_back(high - gap * (count - k));
    return ranks;
  }
  if (high == end_of_feed) {
    for (std::int64_t k = 0; k < count; ++k) ranks.push_back(low + gap * (k + 1));
    return ranks;
  }
  const std::int64_t room = high - low;
  if (room <= count) return std::nullopt;
  const std::int64_t step = room / (count + 1);
  for (std::int64_t k = 0; k < count; ++k) ranks.push_back(low + step * (k + 1));
  return ranks;
}

bool place_new_items(sqlite::Database& db, MatchedPage& page, const PageToCommit& where,
                     const WalkInfo& walk, std::int64_t gap) {
  return RankPlacer(db, page, where, walk, gap).run();
}

}  // namespace loomhaven::page_commit
