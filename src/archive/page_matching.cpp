#include "archive/page_matching.h"

#include <set>
#include <utility>

#include "archive/held_ranks.h"
#include "archive/sqlite_db.h"

namespace loomhaven::page_commit {

namespace {

bool same_fields(const sqlite::Statement& row, const Message& message) {
  const auto uin = message.user ? std::optional<std::string>(message.user->uin) : std::nullopt;
  return row.optional_text(2) == uin && row.optional_text(3) == message.content &&
         row.optional_text(4) == message.images;
}

std::int64_t center(const TimeSpan& span) { return span.low + span.width() / 2; }

std::int64_t distance(std::int64_t a, std::int64_t b) { return a > b ? a - b : b - a; }

// Better: not passed yet, then closer in time, then earlier in the feed.
bool better(const HeldRecord& a, const HeldRecord& b, bool a_passed, bool b_passed,
            std::int64_t a_distance, std::int64_t b_distance) {
  if (a_passed != b_passed) return !a_passed;
  if (a_distance != b_distance) return a_distance < b_distance;
  return a.rank < b.rank;
}

class PageMatcher {
 public:
  PageMatcher(sqlite::Database& db, const std::vector<FeedItem>& items,
              std::optional<std::int64_t> start)
      : db_(db), feed_(items), start_(start) {}

  MatchedPage run() {
    read_items();
    page_.position = walk_position();
    match_timed_items();
    if (!opening_run_holds()) {
      // Not the feed moving on: match again as if the walk had passed nothing.
      for (PageItem& item : items()) item.match.reset();
      taken_.clear();
      opening_run_allowed_ = false;
      match_timed_items();
    }
    match_timeless_items();
    return std::move(page_);
  }

 private:
  std::vector<PageItem>& items() { return page_.items; }
  const std::vector<PageItem>& items() const { return page_.items; }

  // Each item with the held records of the same fields.
  void read_items() {
    auto lookup = db_.prepare(
        "SELECT id, rank, author_uin, content, images, time_text, time_low, time_high "
        "FROM messages WHERE identity = ?1");
    items().reserve(feed_.size());
    for (const FeedItem& feed : feed_) {
      PageItem item{&feed, time_span_of(feed), {}, {}, false, 0};
      lookup.bind(1, identity_key(*feed.message));
      while (lookup.step()) {
        if (!same_fields(lookup, *feed.message)) continue;
        HeldRecord candidate{lookup.int64(0), lookup.int64(1), lookup.optional_text(5), {}};
        if (!lookup.is_null(6)) candidate.span = TimeSpan{lookup.int64(6), lookup.int64(7)};
        item.candidates.push_back(std::move(candidate));
      }
      lookup.reset();
      items().push_back(std::move(item));
    }
  }

  bool used(std::int64_t id) const { return taken_.contains(id); }

  void take(PageItem& item, const HeldRecord& candidate) {
    item.match = candidate;
    taken_.insert(candidate.id);
  }

  bool passed(const HeldRecord& candidate) const { return page_.passed(candidate); }

  // Where the walk stands, and how far back the page's opening run may reach: the page
  // may begin with as many records as it holds, up to the walk's last one.
  std::optional<std::int64_t> walk_position() {
    if (!start_ || *start_ == top_of_feed) return start_;
    const auto back = static_cast<std::int64_t>(items().size()) - 1;
    const auto floor = back > 0 ? nth_rank_before(db_, *start_, back) : std::nullopt;
    passed_floor_ = floor.value_or(top_of_feed);
    return start_;
  }

  // A candidate the walk passed already may only continue the page's opening run of such
  // records, in their order, within a page's length of where the walk stands.
  bool may_take_passed(const HeldRecord& candidate) const {
    return opening_run_allowed_ && opening_run_ && candidate.rank >= passed_floor_ &&
           (!last_passed_rank_ || candidate.rank > *last_passed_rank_);
  }

  // The feed moved on between two pages by the number of items posted meanwhile: the page
  // begins with the last records the walk kept, one after another up to where it stands,
  // and goes on past them. Anything else alike in every field is another item.
  bool opening_run_holds() {
    std::vector<std::int64_t> ranks;
    for (const PageItem& item : items()) {
      if (item.match && passed(*item.match)) ranks.push_back(item.match->rank);
    }
    if (ranks.empty()) return true;
    if (ranks.size() >= items().size() || ranks.back() != *page_.position) return false;
    auto count = db_.prepare("SELECT count(*) FROM messages WHERE rank BETWEEN ?1 AND ?2");
    count.bind(1, ranks.front()).bind(2, ranks.back());
    count.step();
    return count.int64(0) == static_cast<std::int64_t>(ranks.size());
  }

  void match_timed_items() {
    opening_run_ = true;
    last_passed_rank_.reset();
    for (PageItem& item : items()) {
      // Items whose time says nothing are matched by their place afterwards; they do not
      // end the opening run.
      if (!item.span) continue;
      const HeldRecord* best = nullptr;
      std::int64_t best_distance = 0;
      for (const HeldRecord& candidate : item.candidates) {
        if (used(candidate.id)) continue;
        if (!candidate.span || !candidate.span->overlaps(*item.span)) continue;
        const std::int64_t gap = distance(center(*candidate.span), center(*item.span));
        if (passed(candidate) && !may_take_passed(candidate)) continue;
        if (best == nullptr ||
            better(candidate, *best, passed(candidate), passed(*best), gap, best_distance)) {
          best = &candidate;
          best_distance = gap;
        }
      }
      if (best != nullptr && passed(*best)) {
        last_passed_rank_ = best->rank;
      } else {
        opening_run_ = false;
      }
      if (best != nullptr) take(item, *best);
    }
  }

  // Items without any printed time: the held record of the same fields that lies between
  // the same matched items on the page.
  void match_timeless_items() {
    for (std::size_t i = 0; i < items().size(); ++i) {
      PageItem& item = items()[i];
      if (item.span || item.candidates.empty()) continue;
      const auto [low, high] = window_around(i);
      if (!low && !high) continue;
      const HeldRecord* best = nullptr;
      for (const HeldRecord& candidate : item.candidates) {
        if (used(candidate.id)) continue;
        if (candidate.span || candidate.time_text != item.feed->time_text) continue;
        if (low && candidate.rank <= *low) continue;
        if (high && candidate.rank >= *high) continue;
        if (best == nullptr || candidate.rank < best->rank) best = &candidate;
      }
      if (best != nullptr) take(item, *best);
    }
  }

  // A held record may stand for this item: it matched one, or nothing but its place can
  // tell. An item with a time that matched nothing is new and stands for no record.
  bool may_be_held(std::size_t i) const { return items()[i].match || !items()[i].span; }

  // The ranks (exclusive) between which the held record of item i must lie. Without a
  // matched item on one side, the window reaches as many records past the other one as
  // there are items on that side of the page that may be held.
  std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>> window_around(std::size_t i) {
    std::optional<std::int64_t> low;
    std::optional<std::int64_t> high;
    std::size_t before = 0;
    std::size_t after = 0;
    for (std::size_t j = 0; j < items().size(); ++j) {
      if (!may_be_held(j)) continue;
      if (j <= i) ++before;
      if (j >= i) ++after;
    }
    for (std::size_t j = i; j-- > 0;) {
      if (items()[j].match) {
        low = items()[j].match->rank;
        break;
      }
    }
    if (!low) low = page_.position;
    for (std::size_t j = i + 1; j < items().size(); ++j) {
      if (items()[j].match) {
        high = items()[j].match->rank;
        break;
      }
    }
    if (low && !high) {
      const auto beyond = nth_rank_after(db_, *low, static_cast<std::int64_t>(after));
      high = beyond ? *beyond + 1 : end_of_feed;
    } else if (!low && high) {
      const auto beyond = nth_rank_before(db_, *high, static_cast<std::int64_t>(before));
      low = beyond ? *beyond - 1 : top_of_feed;
    }
    return {low, high};
  }

  sqlite::Database& db_;
  const std::vector<FeedItem>& feed_;
  const std::optional<std::int64_t> start_;
  MatchedPage page_;
  std::set<std::int64_t> taken_;
  // How far back the page's opening run may reach, and how it stands so far.
  std::int64_t passed_floor_ = top_of_feed;
  bool opening_run_allowed_ = true;
  bool opening_run_ = true;
  std::optional<std::int64_t> last_passed_rank_;
};

}  // namespace

MatchedPage match_page(sqlite::Database& db, const std::vector<FeedItem>& items,
                       std::optional<std::int64_t> start) {
  return PageMatcher(db, items, start).run();
}

}  // namespace loomhaven::page_commit
