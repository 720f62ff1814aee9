// Placing a matched page in the feed's order: which held items anchor it, the ranks its
// new items take between them, and renumbering when there is no room.
#include <gtest/gtest.h>

#include "archive/held_ranks.h"
#include "archive/page_matching.h"
#include "archive/rank_placing.h"
#include "held_records.h"

namespace loomhaven {
namespace {

using page_commit::choose_anchors;
using page_commit::end_of_feed;
using page_commit::HeldRecord;
using page_commit::MatchedPage;
using page_commit::PageItem;
using page_commit::spread_ranks;
using page_commit::top_of_feed;
using testing::HeldRank;
using testing::HoldingFirstPage;
using testing::numbered_items;
using testing::with_rank_gap;

using Ranks = std::vector<std::int64_t>;

TEST(RankPlacing, SpreadsNewRanksBetweenTheirNeighbours) {
  struct Case {
    const char* what;
    std::int64_t low;
    std::int64_t high;
    std::int64_t count;
    std::optional<Ranks> expected;
  };
  // New ranks lie strictly between low and high. From 0 to 100, three items take steps of 100 / (3
  // + 1) = 25; between 10 and 13 only 11 and 12 are free, so three do not fit. At an open end the
  // gap of 20 is counted from the one neighbour: two items above 100 take 60 and 80, keeping their
  // order.
  const Case cases[] = {
      {"evenly between two records", 0, 100, 3, Ranks{25, 50, 75}},
      {"just room enough", 10, 14, 3, Ranks{11, 12, 13}},
      {"one short of room", 10, 13, 3, std::nullopt},
      {"no room between neighbours", 10, 11, 1, std::nullopt},
      {"above the top record, a gap apart", top_of_feed, 100, 2, Ranks{60, 80}},
      {"past the last record, a gap apart", 100, end_of_feed, 2, Ranks{120, 140}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(spread_ranks(c.low, c.high, c.count, 20), c.expected);
  }
}

// A page whose items matched records of these ranks (none: a new item).
MatchedPage matched_ranks(const std::vector<std::optional<std::int64_t>>& ranks,
                          std::optional<std::int64_t> position) {
  MatchedPage page;
  page.position = position;
  for (const auto& rank : ranks) {
    PageItem item;
    // The item's place on the page, taken before it is added, serves as the record's id.
    if (rank) item.match = HeldRecord{static_cast<std::int64_t>(page.items.size()), *rank, {}, {}};
    page.items.push_back(item);
  }
  return page;
}

std::vector<bool> anchors_of(const MatchedPage& page) {
  std::vector<bool> anchors;
  for (const auto& item : page.items) anchors.push_back(item.anchor);
  return anchors;
}

TEST(RankPlacing, AnchorsAreTheLongestRunOfHeldItemsInTheFeedsOrder) {
  constexpr auto none = std::nullopt;
  struct Case {
    const char* what;
    std::vector<std::optional<std::int64_t>> ranks;
    std::optional<std::int64_t> position;
    std::optional<std::int64_t> update_stop;
    std::vector<bool> expected;
  };
  // In {10, 50, 20, 30}, the run 10, 20, 30 is longer than 10, 50, so 50 is left out. At position
  // 25, rank 20 is already passed. With an old top of 100 and no position, 150 and 160 come before
  // 100 on the page and are dropped, although 150, 160, 200 would be the longer run. At position
  // 120 the old top lies behind the walk, so that longer run wins.
  const Case cases[] = {
      {"all in order", {10, 20, 30}, none, none, {true, true, true}},
      {"new items anchor nothing", {10, none, 20}, none, none, {true, false, true}},
      {"an old item moved up", {10, 50, 20, 30}, none, none, {true, false, true, true}},
      {"of runs equally long, the one ending earliest in the feed",
       {50, 10},
       none,
       none,
       {false, true}},
      {"records the walk passed anchor nothing", {20, 30, 40}, 25, none, {false, true, true}},
      {"an update: held items met before its old top moved up",
       {150, 160, 100, 200},
       none,
       100,
       {false, false, true, true}},
      {"an update already past its old top",
       {150, 160, 100, 200},
       120,
       100,
       {true, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MatchedPage page = matched_ranks(c.ranks, c.position);
    // Sets the anchor flags in the page itself; update_stop matters only for an update.
    choose_anchors(page, c.update_stop);
    EXPECT_EQ(anchors_of(page), c.expected);
  }
}

// Matches, anchors and places a page as the commit does, for the page at `offset`.
struct Placed {
  // The steps depend on each other: the start rank decides which records may match, anchors are
  // chosen among the matches, and new ranks are laid out around the anchors. The items are not
  // written to the archive here, though placing may renumber the records it holds.
  Placed(HoldingFirstPage& a, std::vector<FeedItem> feed, std::int64_t offset)
      : items(std::move(feed)),
        where{a.walk, a.run, offset, offset + static_cast<std::int64_t>(items.size()), &items} {
    const WalkInfo walk = *a.archive->walk(a.walk);
    page = page_commit::match_page(a.db(), items, page_commit::start_rank(a.db(), where, walk));
    choose_anchors(page, page_commit::update_stop_rank(a.db(), walk));
    placed = page_commit::place_new_items(a.db(), page, where, walk, a.archive->options().rank_gap);
  }

  // The new items' ranks in page order, so a test can check that they rise down the page.
  Ranks new_ranks() const {
    Ranks ranks;
    for (const auto& item : page.items) {
      if (!item.match) ranks.push_back(item.rank);
    }
    return ranks;
  }

  // Must be declared before where: members are initialised in this order, and where needs the size
  // and address of the filled list.
  std::vector<FeedItem> items;
  PageToCommit where;
  MatchedPage page;
  bool placed = false;
};

Ranks ranks_of(const std::vector<HeldRank>& held) {
  Ranks ranks;
  for (const auto& record : held) ranks.push_back(record.rank);
  return ranks;
}

std::vector<FeedItem> page_of(std::initializer_list<std::vector<FeedItem>> parts) {
  std::vector<FeedItem> items;
  for (const auto& part : parts) items.insert(items.end(), part.begin(), part.end());
  return items;
}

TEST(RankPlacing, NewItemsTakeRanksBetweenTheHeldOnesAroundThem) {
  HoldingFirstPage a(3, with_rank_gap(100));
  // Read again from offset 1, where nothing tells what came before the page.
  const Placed placed(
      a, page_of({numbered_items(0, 1), numbered_items(50, 2), numbered_items(1, 1)}), 1);
  ASSERT_TRUE(placed.placed);
  const Ranks ranks = placed.new_ranks();
  ASSERT_EQ(ranks.size(), 2u);
  // Strict comparisons, since a rank equal to a neighbour's would leave their order open.
  EXPECT_LT(a.held[0].rank, ranks[0]);
  EXPECT_LT(ranks[0], ranks[1]);
  EXPECT_LT(ranks[1], a.held[1].rank);
  // There was room: no record moved.
  EXPECT_EQ(ranks_of(testing::held_records(*a.archive)), ranks_of(a.held));
}

TEST(RankPlacing, NewItemsAtEitherEndStepAwayFromTheNearestRecord) {
  HoldingFirstPage a(3, with_rank_gap(100));
  // The first page of an update: new items above the top.
  const Placed above(a, page_of({numbered_items(-2, 2), numbered_items(0, 1)}), 0);
  ASSERT_TRUE(above.placed);
  // Two items above the top: the upper one is two gaps away, the lower one gap. They are not
  // stored, so the next page still meets just the three records.
  EXPECT_EQ(above.new_ranks(), (Ranks{a.held[0].rank - 200, a.held[0].rank - 100}));
  // Read again past the last record.
  const Placed below(a, page_of({numbered_items(2, 1), numbered_items(3, 2)}), 2);
  ASSERT_TRUE(below.placed);
  EXPECT_EQ(below.new_ranks(), (Ranks{a.held[2].rank + 100, a.held[2].rank + 200}));
}

TEST(RankPlacing, RenumbersEveryRecordWhenAGapHasNoRoom) {
  // With a gap of 2 there is a single free rank between neighbours, so ten items cannot fit
  // without renumbering.
  HoldingFirstPage a(3, with_rank_gap(2));
  // Ten new items between the first two records, two ranks apart.
  const Placed placed(
      a, page_of({numbered_items(0, 1), numbered_items(100, 10), numbered_items(1, 1)}), 1);
  ASSERT_TRUE(placed.placed);

  const auto renumbered = testing::held_records(*a.archive);
  // Still three: placing moves records but does not add the new items.
  ASSERT_EQ(renumbered.size(), 3u);
  for (std::size_t i = 0; i < renumbered.size(); ++i) {
    EXPECT_EQ(renumbered[i].id, a.held[i].id) << "the order holds";
  }
  // Renumbering spaces the records evenly, even though the new items need room in only one gap.
  EXPECT_EQ(renumbered[1].rank - renumbered[0].rank, renumbered[2].rank - renumbered[1].rank);
  // The page's held items know their ranks after the renumbering.
  EXPECT_EQ(placed.page.items.front().match->rank, renumbered[0].rank);
  EXPECT_EQ(placed.page.items.back().match->rank, renumbered[1].rank);
  const Ranks ranks = placed.new_ranks();
  ASSERT_EQ(ranks.size(), 10u);
  EXPECT_LT(renumbered[0].rank, ranks.front());
  EXPECT_TRUE(std::is_sorted(ranks.begin(), ranks.end()));
  // is_sorted lets equal neighbours pass, so repeats are looked for separately; in a sorted list
  // they stand side by side.
  EXPECT_EQ(std::adjacent_find(ranks.begin(), ranks.end()), ranks.end()) << "no rank twice";
  EXPECT_LT(ranks.back(), renumbered[1].rank);
}

TEST(RankPlacing, APageOfNewItemsIsPlacedOnlyInAnEmptyArchive) {
  HoldingFirstPage a(3, with_rank_gap(100));
  // None of these items is held, so nothing ties the page to the three records. Placing must
  // refuse and leave their ranks untouched.
  const Placed nowhere(a, numbered_items(50, 2), 5);
  EXPECT_FALSE(nowhere.placed);
  EXPECT_EQ(ranks_of(testing::held_records(*a.archive)), ranks_of(a.held));

  // An empty archive: ranks from the page's offsets, so that later pages of the walk
  // follow on.
  HoldingFirstPage empty(0, with_rank_gap(100));
  const Placed first(empty, numbered_items(0, 2), 5);
  ASSERT_TRUE(first.placed);
  // Offset 5 times the gap of 100 gives 500, and the next item 600.
  EXPECT_EQ(first.new_ranks(), (Ranks{500, 600}));
}

}  // namespace
}  // namespace loomhaven
