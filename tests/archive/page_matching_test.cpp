// Matching a page's items to the records the archive holds, before any order is decided:
// which items are held already and which are new.
#include <gtest/gtest.h>

#include "archive/held_ranks.h"
#include "archive/page_matching.h"
#include "held_records.h"

namespace loomhaven {
namespace {

using page_commit::match_page;
using page_commit::MatchedPage;
using page_commit::top_of_feed;
using testing::feed_item;
using testing::HeldRank;
using testing::HoldingFirstPage;
using testing::ItemSpec;
using testing::numbered_items;

FeedItem numbered(int n) { return numbered_items(n, 1)[0]; }

// The text of item n, by the same author, printed with the time of item `day`.
FeedItem retold(int n, int day) {
  FeedItem item = numbered(day);
  item.message->content = "第" + std::to_string(n) + "条";
  return item;
}

// Which held record each item is, by the record's place in the feed; -1: a new item.
std::vector<int> matched_places(const std::vector<HeldRank>& held, const MatchedPage& page) {
  std::vector<int> places;
  for (const auto& item : page.items) {
    int place = -1;
    for (std::size_t p = 0; item.match && p < held.size(); ++p) {
      if (held[p].id == item.match->id) place = static_cast<int>(p);
    }
    places.push_back(place);
  }
  return places;
}

// Where the page begins: read again (nothing known), the first page of a walk, or right
// after the walk's last item, held at this place.
constexpr int read_again = -2;
constexpr int first_page = -1;

std::optional<std::int64_t> start_at(const std::vector<HeldRank>& held, int start) {
  if (start == read_again) return std::nullopt;
  if (start == first_page) return top_of_feed;
  return held.at(static_cast<std::size_t>(start)).rank;
}

TEST(PageMatching, HeldItemsAreFoundAndNewOnesLeftNew) {
  struct Case {
    const char* what;
    std::vector<FeedItem> page;
    int start;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"overlapping the held end", numbered_items(8, 4), read_again, {8, 9, -1, -1}},
      {"new items between held ones",
       {numbered(3), numbered(100), numbered(4)},
       read_again,
       {3, -1, 4}},
      {"sharing nothing", numbered_items(50, 3), read_again, {-1, -1, -1}},
      {"the same text on another day", {retold(3, 50)}, read_again, {-1}},
      {"out of the feed's order: the order is left to the placing",
       {numbered(5), numbered(2)},
       read_again,
       {5, 2}},
      {"the first page of a walk", numbered_items(0, 3), first_page, {0, 1, 2}},
      {"the feed moved on: the page begins with the walk's last items",
       numbered_items(8, 3),
       9,
       {8, 9, -1}},
      {"the opening run goes on only in the feed's order",
       {numbered(9), numbered(8), numbered(10)},
       9,
       {9, -1, -1}},
      {"an item alike to one the walk passed, later on the page, is another",
       {numbered(10), numbered(5)},
       9,
       {-1, -1}},
      {"an opening run that stops short of where the walk stands is no run",
       {numbered(7), numbered(8), numbered(10)},
       9,
       {-1, -1, -1}},
      {"a page of passed records only does not go on past them", numbered_items(8, 2), 9, {-1, -1}},
  };
  HoldingFirstPage a(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MatchedPage page = match_page(a.db(), c.page, start_at(a.held, c.start));
    EXPECT_EQ(matched_places(a.held, page), c.expected);
  }
}

TEST(PageMatching, OfSeveralAlikeRecordsTheClosestInTimeIsTheOne) {
  ItemSpec day;
  day.content = "签到";
  day.time_text = "2024年5月1日";
  ItemSpec evening = day;
  evening.time_text = "2024年5月1日 20:00";
  testing::ArchiveAt a;
  // The day-only record comes first in the feed: the earlier one would win a tie.
  a.commit(0, {feed_item(day), feed_item(evening)});
  const auto held = testing::held_records(*a.archive);

  // Both records' spans hold 20:00; the evening's is the closer.
  const std::vector<FeedItem> page = {feed_item(evening), feed_item(day)};
  EXPECT_EQ(matched_places(held, match_page(a.archive->database(), page, std::nullopt)),
            (std::vector<int>{1, 0}));
}

// Items printed without any time (and so without text) are told apart by the matched
// items around them.
TEST(PageMatching, ItemsWithoutATimeAreMatchedByTheirPlace) {
  ItemSpec timeless;
  timeless.time_text.reset();
  timeless.content.reset();
  timeless.picture = "http://p.test/a.jpg";
  const FeedItem t = feed_item(timeless);
  // Held in feed order: 第0条, t, 第1条, 第2条, t, 第3条.
  testing::ArchiveAt a;
  a.commit(0, {numbered(0), t, numbered(1), numbered(2), t, numbered(3)});
  const auto held = testing::held_records(*a.archive);

  struct Case {
    const char* what;
    std::vector<FeedItem> page;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"between the same neighbours", {numbered(0), t, numbered(1)}, {0, 1, 2}},
      {"the second of two alike", {numbered(2), t, numbered(3)}, {3, 4, 5}},
      {"first on the page, just before its neighbour", {t, numbered(1)}, {1, 2}},
      {"before a neighbour it was not before", {t, numbered(2)}, {-1, 3}},
      {"one more than the place holds", {numbered(0), t, t, numbered(1)}, {0, 1, -1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MatchedPage page = match_page(a.archive->database(), c.page, std::nullopt);
    EXPECT_EQ(matched_places(held, page), c.expected);
  }
}

}  // namespace
}  // namespace loomhaven
