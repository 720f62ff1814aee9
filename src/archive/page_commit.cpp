// Archive::commit_page: one page of the feed into the archive with the walk's checkpoint,
// in one transaction.
//
// Order. Every record has a rank; ascending ranks are the feed from newest to oldest. A
// page is placed by the items on it that the archive already holds (its anchors): a new
// item goes after the item before it on the page (or, for the page's first items, after
// the walk's last item or the top of the feed) and before the next held item. A first walk
// leaves a wide gap between neighbours; when a gap has no room left, every rank is
// renumbered in the same transaction.
//
// Only anchors that agree with the page's order place new items: the longest run of held
// items whose ranks rise as the page goes on (and, for a page that continues the walk,
// lie past where the walk stands). A held item out of that run (an old item moved up, an
// item the walk passed already) keeps its place and places nothing, so one walk always
// puts its new items in the order it met them.
//
// Identity. An item is a held record with the same author, text and picture whose time
// span overlaps its own (the closest one in time when several do). An item whose time says
// nothing (none printed, or one that does not read) is told apart by its place: it is a
// held record with the same printed text between the same two anchors. A record the
// walk has passed already is the same item only where the feed moved on between two pages
// and the page begins with the last items of the one before; anywhere else an item alike
// in every field is another item (the same words posted twice the same day, say).
#include <algorithm>
#include <limits>
#include <set>

#include "archive/archive.h"
#include "archive/archive_time.h"
#include "archive/message_fields.h"
#include "archive/message_identity.h"
#include "archive/sqlite_db.h"

namespace loomhaven {

namespace {

using archive_time::to_micros;

constexpr std::int64_t top_of_feed = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t end_of_feed = std::numeric_limits<std::int64_t>::max();

struct Candidate {
  std::int64_t id = 0;
  std::int64_t rank = 0;
  std::optional<std::string> time_text;
  std::optional<TimeSpan> span;
};

struct PageItem {
  const FeedItem* feed = nullptr;
  std::int64_t key = 0;
  std::optional<TimeSpan> span;
  std::vector<Candidate> candidates;
  std::optional<Candidate> match;
  // The match is one of the page's anchors (see choose_anchors).
  bool anchor = false;
  std::int64_t rank = 0;
};

bool same_fields(const sqlite::Statement& row, const Message& message) {
  const auto uin = message.user ? std::optional<std::string>(message.user->uin) : std::nullopt;
  return row.optional_text(2) == uin && row.optional_text(3) == message.content &&
         row.optional_text(4) == message.images;
}

std::int64_t center(const TimeSpan& span) { return span.low + span.width() / 2; }

std::int64_t distance(std::int64_t a, std::int64_t b) { return a > b ? a - b : b - a; }

class PageCommit {
 public:
  PageCommit(Archive& archive, const PageToCommit& page)
      : db_(archive.database()),
        gap_(std::max<std::int64_t>(archive.options().rank_gap, 1)),
        page_(page),
        walk_(*archive.walk(page.walk)) {}

  PageReceipt run() {
    sqlite::Transaction transaction(db_);
    read_items();
    position_ = walk_position();
    match_timed_items();
    if (!opening_run_holds()) {
      // Not the feed moving on: match again as if the walk had passed nothing.
      for (PageItem& item : items_) item.match.reset();
      taken_.clear();
      opening_run_allowed_ = false;
      match_timed_items();
    }
    match_timeless_items();
    choose_anchors();
    PageReceipt result = summary();
    if (!place_new_items()) {
      result.anchored = false;
      return result;  // rolled back: nothing written
    }
    result.reached_stop = reached_stop();
    write(result);
    transaction.commit();
    return result;
  }

 private:
  // --- reading -------------------------------------------------------------------------

  void read_items() {
    auto lookup = db_.prepare(
        "SELECT id, rank, author_uin, content, images, time_text, time_low, time_high "
        "FROM messages WHERE identity = ?1");
    items_.reserve(page_.items->size());
    for (const FeedItem& feed : *page_.items) {
      PageItem item{&feed, identity_key(*feed.message), time_span_of(feed), {}, {}, false};
      lookup.bind(1, item.key);
      while (lookup.step()) {
        if (!same_fields(lookup, *feed.message)) continue;
        Candidate candidate{lookup.int64(0), lookup.int64(1), lookup.optional_text(5), {}};
        if (!lookup.is_null(6)) candidate.span = TimeSpan{lookup.int64(6), lookup.int64(7)};
        item.candidates.push_back(std::move(candidate));
      }
      lookup.reset();
      items_.push_back(std::move(item));
    }
  }

  bool used(std::int64_t id) const { return taken_.contains(id); }

  void take(PageItem& item, const Candidate& candidate) {
    item.match = candidate;
    taken_.insert(candidate.id);
  }

  // --- identity ------------------------------------------------------------------------

  // Where the walk stands when the page continues it: the rank of the walk's last item
  // (the top of the feed for a first page). Unknown for a page read again.
  std::optional<std::int64_t> walk_position() {
    const auto start = start_anchor();
    if (!start || *start == top_of_feed) return start;
    // The page may begin with as many records as it holds, up to the walk's last one.
    const auto back = static_cast<std::int64_t>(items_.size()) - 1;
    const auto floor = back > 0 ? nth_rank_before(*start, back) : std::nullopt;
    passed_floor_ = floor.value_or(top_of_feed);
    return start;
  }

  bool passed(const Candidate& candidate) const {
    return position_ && candidate.rank <= *position_;
  }

  // A candidate the walk passed already may only continue the page's opening run of such
  // records, in their order, within a page's length of where the walk stands.
  bool may_take_passed(const Candidate& candidate) const {
    return opening_run_allowed_ && opening_run_ && candidate.rank >= passed_floor_ &&
           (!last_passed_rank_ || candidate.rank > *last_passed_rank_);
  }

  // Better: not passed yet, then closer in time, then earlier in the feed.
  static bool better(const Candidate& a, const Candidate& b, bool a_passed, bool b_passed,
                     std::int64_t a_distance, std::int64_t b_distance) {
    if (a_passed != b_passed) return !a_passed;
    if (a_distance != b_distance) return a_distance < b_distance;
    return a.rank < b.rank;
  }

  // The feed moved on between two pages by the number of items posted meanwhile: the page
  // begins with the last records the walk kept, one after another up to where it stands,
  // and goes on past them. Anything else alike in every field is another item.
  bool opening_run_holds() {
    std::vector<std::int64_t> ranks;
    for (const PageItem& item : items_) {
      if (item.match && passed(*item.match)) ranks.push_back(item.match->rank);
    }
    if (ranks.empty()) return true;
    if (ranks.size() >= items_.size() || ranks.back() != *position_) return false;
    auto count = db_.prepare("SELECT count(*) FROM messages WHERE rank BETWEEN ?1 AND ?2");
    count.bind(1, ranks.front()).bind(2, ranks.back());
    count.step();
    return count.int64(0) == static_cast<std::int64_t>(ranks.size());
  }

  void match_timed_items() {
    opening_run_ = true;
    last_passed_rank_.reset();
    for (PageItem& item : items_) {
      // Items whose time says nothing are matched by their place afterwards; they do not
      // end the opening run.
      if (!item.span) continue;
      const Candidate* best = nullptr;
      std::int64_t best_distance = 0;
      for (const Candidate& candidate : item.candidates) {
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
  // the same anchors on the page.
  void match_timeless_items() {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      PageItem& item = items_[i];
      if (item.span || item.candidates.empty()) continue;
      const auto [low, high] = window_around(i);
      if (!low && !high) continue;
      const Candidate* best = nullptr;
      for (const Candidate& candidate : item.candidates) {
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
  bool may_be_held(std::size_t i) const { return items_[i].match || !items_[i].span; }

  // The ranks (exclusive) between which the held record of item i must lie. Without an
  // anchor on one side, the window reaches as many records past the other anchor as there
  // are items on that side of the page that may be held.
  std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>> window_around(std::size_t i) {
    std::optional<std::int64_t> low;
    std::optional<std::int64_t> high;
    std::size_t before = 0;
    std::size_t after = 0;
    for (std::size_t j = 0; j < items_.size(); ++j) {
      if (!may_be_held(j)) continue;
      if (j <= i) ++before;
      if (j >= i) ++after;
    }
    for (std::size_t j = i; j-- > 0;) {
      if (items_[j].match) {
        low = items_[j].match->rank;
        break;
      }
    }
    // Read once for the page, before any renumbering.
    if (!low) low = position_;
    for (std::size_t j = i + 1; j < items_.size(); ++j) {
      if (items_[j].match) {
        high = items_[j].match->rank;
        break;
      }
    }
    if (low && !high) {
      const auto beyond = nth_rank_after(*low, static_cast<std::int64_t>(after));
      high = beyond ? *beyond + 1 : end_of_feed;
    } else if (!low && high) {
      const auto beyond = nth_rank_before(*high, static_cast<std::int64_t>(before));
      low = beyond ? *beyond - 1 : top_of_feed;
    }
    return {low, high};
  }

  // --- order ---------------------------------------------------------------------------

  // The rank the page's first item follows: the walk's last item when this page continues
  // the walk, the top of the feed for the first page; unknown for a page read again.
  std::optional<std::int64_t> start_anchor() {
    if (page_.offset == 0) return top_of_feed;
    if ((page_.offset == walk_.next_offset || page_.follows_last) && walk_.last_message) {
      return rank_of(*walk_.last_message);
    }
    return std::nullopt;
  }

  std::optional<std::int64_t> rank_of(std::int64_t id) {
    auto statement = db_.prepare("SELECT rank FROM messages WHERE id = ?1");
    statement.bind(1, id);
    if (!statement.step()) return std::nullopt;
    return statement.int64(0);
  }

  std::optional<std::int64_t> nth_rank_after(std::int64_t rank, std::int64_t n) {
    auto statement =
        db_.prepare("SELECT rank FROM messages WHERE rank > ?1 ORDER BY rank LIMIT 1 OFFSET ?2");
    statement.bind(1, rank).bind(2, n - 1);
    if (!statement.step()) return std::nullopt;
    return statement.int64(0);
  }

  std::optional<std::int64_t> nth_rank_before(std::int64_t rank, std::int64_t n) {
    auto statement = db_.prepare(
        "SELECT rank FROM messages WHERE rank < ?1 ORDER BY rank DESC LIMIT 1 OFFSET ?2");
    statement.bind(1, rank).bind(2, n - 1);
    if (!statement.step()) return std::nullopt;
    return statement.int64(0);
  }

  bool archive_is_empty() {
    auto statement = db_.prepare("SELECT NOT EXISTS (SELECT 1 FROM messages)");
    statement.step();
    return statement.int64(0) != 0;
  }

  // Ranks for every new item; false when the page shares nothing with the archive and
  // cannot be placed. Renumbers the archive once when a gap is too narrow.
  bool place_new_items() {
    for (int attempt = 0; attempt < 2; ++attempt) {
      const auto placed = try_place();
      if (placed != Placement::no_room) return placed == Placement::done;
      renumber();
    }
    return false;
  }

  enum class Placement { done, unanchored, no_room };

  // The anchors: the longest run of matched items whose ranks rise with the page, past
  // the walk's position when it is known. Of runs equally long, the one that ends
  // earliest in the feed (so an update's new items go on top, not behind an old item
  // that moved up).
  void choose_anchors() {
    // An update places its new items above the old top: before it meets that, a held
    // item from further down is an old one that moved up, not an anchor.
    const std::optional<std::int64_t> stop = update_stop_rank();
    // A plain value and a flag: GCC 12 takes a reset optional for an uninitialised one.
    const std::int64_t old_top = stop.value_or(0);
    bool before_old_top = stop && !(position_ && *position_ >= old_top);
    std::vector<std::size_t> eligible;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (!items_[i].match || passed(*items_[i].match)) continue;
      if (before_old_top) {
        if (items_[i].match->rank > old_top) continue;
        before_old_top = false;
      }
      eligible.push_back(i);
    }
    // Patience sorting: tails[k] is the item ending the best rising run of length k + 1.
    std::vector<std::size_t> tails;
    std::vector<std::optional<std::size_t>> before(items_.size());
    const auto rank = [this](std::size_t i) { return items_[i].match->rank; };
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
    for (std::optional<std::size_t> i = tails.back(); i; i = before[*i]) items_[*i].anchor = true;
  }

  Placement try_place() {
    std::size_t i = 0;
    std::optional<std::int64_t> previous = start_anchor();
    while (i < items_.size()) {
      if (items_[i].match) {
        items_[i].match->rank = *rank_of(items_[i].match->id);
        if (items_[i].anchor) previous = items_[i].match->rank;
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < items_.size() && !items_[end].match) ++end;
      std::optional<std::int64_t> next;
      for (std::size_t j = end; j < items_.size(); ++j) {
        if (items_[j].anchor) {
          next = rank_of(items_[j].match->id);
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
    const auto count = static_cast<std::int64_t>(end - first);
    if (!low && !high) {
      if (!archive_is_empty()) return Placement::unanchored;
      // The first page of an empty archive: ranks from the offsets.
      for (std::size_t k = first; k < end; ++k) {
        items_[k].rank = (page_.offset + static_cast<std::int64_t>(k)) * gap_;
      }
      return Placement::done;
    }
    if (!low) {
      const auto before = nth_rank_before(*high, 1);
      low = before ? *before : top_of_feed;
    }
    // No later anchor on the page, or one out of order: the next held record.
    if (!high || *high <= *low) {
      const auto after = nth_rank_after(*low, 1);
      high = after ? *after : end_of_feed;
    }
    if (*low == top_of_feed && *high == end_of_feed) {
      return place_run(first, end, std::nullopt, std::nullopt);
    }
    if (*low == top_of_feed) {
      // Above everything held: stepping up from the top record.
      for (std::size_t k = first; k < end; ++k) {
        items_[k].rank = *high - gap_ * (count - static_cast<std::int64_t>(k - first));
      }
      return Placement::done;
    }
    if (*high == end_of_feed) {
      for (std::size_t k = first; k < end; ++k) {
        items_[k].rank = *low + gap_ * (static_cast<std::int64_t>(k - first) + 1);
      }
      return Placement::done;
    }
    const std::int64_t room = *high - *low;
    if (room <= count) return Placement::no_room;
    const std::int64_t step = room / (count + 1);
    for (std::size_t k = first; k < end; ++k) {
      items_[k].rank = *low + step * (static_cast<std::int64_t>(k - first) + 1);
    }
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

  // --- result and writing --------------------------------------------------------------

  PageReceipt summary() {
    PageReceipt result;
    for (const PageItem& item : items_) {
      if (item.match) {
        ++result.held_items;
      } else {
        ++result.new_items;
      }
      if (!item.feed->time) continue;
      const DateTime& at = item.feed->time->value;
      if (!result.newest || at > *result.newest) result.newest = at;
      if (!result.oldest || at < *result.oldest) result.oldest = at;
    }
    return result;
  }

  std::optional<std::int64_t> update_stop_rank() {
    if (walk_.kind != WalkKind::update || !walk_.stop_message) return std::nullopt;
    return rank_of(*walk_.stop_message);
  }

  // An update is done once it meets what the archive held when it began, with the page
  // reaching back past the newest time held then (an old item moved to the top of the
  // feed must not end it early).
  bool reached_stop() {
    const auto stop_rank = update_stop_rank();
    if (!stop_rank) return false;
    const bool met = std::any_of(items_.begin(), items_.end(), [&](const PageItem& item) {
      return item.match && item.match->rank >= *stop_rank;
    });
    if (!met) return false;
    if (!walk_.stop_time) return true;
    // From the oldest item up. (Not std::views::reverse: clang 14 cannot build it over
    // libstdc++ 12, and the fuzz targets are built with clang.)
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {  // NOLINT(modernize-loop-convert)
      if (it->feed->time) return to_micros(it->feed->time->value) <= to_micros(*walk_.stop_time);
    }
    return true;
  }

  void write(const PageReceipt& result) {
    auto insert = db_.prepare("INSERT INTO messages (rank, " + std::string(message_field_columns) +
                              ", first_run, last_run, answer, answer_item) VALUES (?1, ?2, ?3, "
                              "?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?15, ?16, "
                              "?17)");
    // The newest fetch's fields win, except a time that says less than the one held
    // (an absolute time never turns relative again, so this keeps the better one).
    auto refresh = db_.prepare(
        "UPDATE messages SET author_name = ?2, type = ?3, has_comment = ?4, "
        "comment_time_us = ?5, comment_content = ?6, last_run = ?7, answer = ?13, "
        "answer_item = ?14, "
        "time_text = CASE WHEN ?11 THEN ?8 ELSE time_text END, "
        "time_us = CASE WHEN ?11 THEN ?9 ELSE time_us END, "
        "time_low = CASE WHEN ?11 THEN ?10 ELSE time_low END, "
        "time_high = CASE WHEN ?11 THEN ?12 ELSE time_high END WHERE id = ?1");
    auto person = db_.prepare(
        "INSERT INTO people (uin, username) VALUES (?1, ?2) "
        "ON CONFLICT (uin) DO UPDATE SET username = excluded.username");

    const std::optional<std::int64_t> answer = note_answer();
    std::optional<std::int64_t> last_id;
    std::int64_t place = 0;
    for (PageItem& item : items_) {
      // The item's place in the answer, for reading it again from there.
      const auto answer_item = answer ? std::optional<std::int64_t>(place) : std::nullopt;
      ++place;
      const MessageFields f = message_fields(*item.feed);
      const auto low = f.span ? std::optional<std::int64_t>(f.span->low) : std::nullopt;
      const auto high = f.span ? std::optional<std::int64_t>(f.span->high) : std::nullopt;
      if (item.match) {
        refresh.bind(1, item.match->id)
            .bind(2, f.author_name)
            .bind(3, f.type)
            .bind(4, f.has_comment ? 1 : 0)
            .bind(5, f.comment_time_us)
            .bind(6, f.comment_content)
            .bind(7, page_.run)
            .bind(8, f.time_text)
            .bind(9, f.time_us)
            .bind(10, low)
            .bind(11, replaces_held_time(f.span, item.match->span) ? 1 : 0)
            .bind(12, high)
            .bind(13, answer)
            .bind(14, answer_item)
            .run();
        // A held item out of the page's order is not where the walk stands.
        if (item.anchor) last_id = item.match->id;
      } else {
        insert.bind(1, item.rank);
        bind_message_fields(insert, 2, f);
        insert.bind(15, page_.run).bind(16, answer).bind(17, answer_item).run();
        last_id = db_.last_insert_id();
      }
      if (f.author_uin) person.bind(1, *f.author_uin).bind(2, f.author_name).run();
    }

    db_.prepare(
           "UPDATE walks SET next_offset = ?2, last_message = coalesce(?3, last_message), "
           "pages = pages + 1, new_items = new_items + ?4 WHERE id = ?1")
        .bind(1, walk_.id)
        .bind(2, page_.next_offset)
        .bind(3, last_id)
        .bind(4, result.new_items)
        .run();
    db_.prepare("UPDATE runs SET pages = pages + 1, new_items = new_items + ?2 WHERE id = ?1")
        .bind(1, page_.run)
        .bind(2, result.new_items)
        .run();
  }

  // The record of the page's answer, noted with the page; none when it was not kept.
  std::optional<std::int64_t> note_answer() {
    if (page_.answer == nullptr) return std::nullopt;
    db_.prepare(
           "INSERT INTO answers (run, walk, page_offset, file, record_offset, record_length, "
           "fetched_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
        .bind(1, page_.run)
        .bind(2, page_.walk)
        .bind(3, page_.offset)
        .bind(4, page_.answer->file)
        .bind(5, page_.answer->offset)
        .bind(6, page_.answer->length)
        .bind(7, to_micros(page_.answer->fetched_local))
        .run();
    return db_.last_insert_id();
  }

  sqlite::Database& db_;
  std::int64_t gap_;
  const PageToCommit& page_;
  WalkInfo walk_;
  std::vector<PageItem> items_;
  std::set<std::int64_t> taken_;
  // Where the walk stands, and how far back the page's opening run may reach.
  std::optional<std::int64_t> position_;
  std::int64_t passed_floor_ = top_of_feed;
  bool opening_run_allowed_ = true;
  bool opening_run_ = true;
  std::optional<std::int64_t> last_passed_rank_;
};

}  // namespace

PageReceipt Archive::commit_page(const PageToCommit& page) {
  if (page.items == nullptr) throw std::invalid_argument("commit_page: no items");
  if (!walk(page.walk)) throw std::invalid_argument("commit_page: no such walk");
  try {
    return PageCommit(*this, page).run();
  } catch (const sqlite::SqliteError& e) {
    if (e.code() == SQLITE_FULL) {
      throw ArchiveError(ArchiveFault::disk_full,
                         "磁盘空间不足：本页未写入存档，已保存的内容不受影响");
    }
    throw ArchiveError(
        ArchiveFault::write_failed,
        std::string("存档写入失败：本页未写入，已保存的内容不受影响（") + e.what() + "）");
  }
}

}  // namespace loomhaven
