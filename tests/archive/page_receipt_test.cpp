// What a committed page tells the harvest: its counts and times, and whether an update is
// done.
#include <gtest/gtest.h>

#include "archive/page_receipt.h"
#include "archive_fixtures.h"

namespace loomhaven {
namespace {

using page_commit::HeldRecord;
using page_commit::PageItem;
using page_commit::reached_stop;
using page_commit::receipt_for;
using testing::feed_item;
using testing::ItemSpec;
using testing::numbered_items;

// With its time and text reset, such an item adds nothing to the span of times on a page; the
// picture gives it something to carry.
FeedItem timeless_item() {
  ItemSpec spec;
  spec.time_text.reset();
  spec.content.reset();
  spec.picture = "http://p.test/a.jpg";
  return feed_item(spec);
}

// Items of the feed, each held at the given rank or new (none).
std::vector<PageItem> items_of(const std::vector<FeedItem>& feed,
                               const std::vector<std::optional<std::int64_t>>& ranks) {
  // Each PageItem keeps the address of its feed item, so the feed must outlive the returned list.
  // Ranks are read by the feed's index and must be at least as long. The index also serves as the
  // record's id, which keeps ids distinct within a page.
  std::vector<PageItem> items;
  for (std::size_t i = 0; i < feed.size(); ++i) {
    PageItem item;
    item.feed = &feed[i];
    if (ranks[i]) item.match = HeldRecord{static_cast<std::int64_t>(i), *ranks[i], {}, {}};
    items.push_back(item);
  }
  return items;
}

TEST(PageReceipt, CountsNewAndHeldItemsAndTheTimesTheySpan) {
  // Out of the feed's order on purpose (an old item moved up), and one without a time.
  const std::vector<FeedItem> feed = {numbered_items(3, 1)[0], numbered_items(1, 1)[0],
                                      timeless_item(), numbered_items(2, 1)[0]};
  // The ranks make 第3条 and 第2条 held, 第1条 and the timeless item new. Newest (19 May) comes from the
  // new 第1条 and oldest (17 May) from the held 第3条, so the span covers both kinds and doesn't
  // depend on page order.
  const PageReceipt receipt = receipt_for(items_of(feed, {10, std::nullopt, std::nullopt, 20}));
  EXPECT_EQ(receipt.held_items, 2);
  EXPECT_EQ(receipt.new_items, 2);
  EXPECT_EQ(receipt.newest, DateTime::make(2024, 5, 19, 8, 0));
  EXPECT_EQ(receipt.oldest, DateTime::make(2024, 5, 17, 8, 0));
  EXPECT_TRUE(receipt.anchored);
  EXPECT_FALSE(receipt.reached_stop);

  const std::vector<FeedItem> no_times = {timeless_item()};
  EXPECT_FALSE(receipt_for(items_of(no_times, {std::nullopt})).newest);
}

TEST(PageReceipt, AnUpdateStopsOnceItMeetsItsOldTopAndReachesPastItsNewestTime) {
  // Items 第0条 to 第2条, one day apart going back from 2024-05-20 08:00.
  const auto days = numbered_items(0, 3);
  // The time of 第1条: the page of three runs from 20 to 18 May, so its last item lies beyond this
  // stop time.
  const std::optional<DateTime> day1 = DateTime::make(2024, 5, 19, 8, 0);
  constexpr auto none = std::nullopt;
  struct Case {
    const char* what;
    std::vector<FeedItem> feed;
    std::vector<std::optional<std::int64_t>> ranks;
    std::optional<std::int64_t> stop_rank;
    std::optional<DateTime> stop_time;
    bool expected;
  };
  // Ranks grow down the feed, so a held rank of 50 is still above an old top of 100 and does not
  // meet it. Meeting it is not enough either: a page whose oldest time is 18 May has not come down
  // to a stop time of 1 May. An oldest time equal to the stop time does count.
  const Case cases[] = {
      {"not an update", days, {none, 100, 200}, none, day1, false},
      {"the old top not met", days, {none, none, 50}, 100, day1, false},
      {"met, and no time held then", days, {none, none, 100}, 100, none, true},
      {"met, the oldest time as old as the newest held",
       days,
       {none, none, 100},
       100,
       DateTime::make(2024, 5, 18, 8, 0),
       true},
      {"met, reaching past the newest time held", days, {none, none, 100}, 100, day1, true},
      {"met by an old item moved up, the page still newer",
       days,
       {100, none, none},
       100,
       DateTime::make(2024, 5, 1, 8, 0),
       false},
      {"met, the last item without a time",
       {days[0], days[2], timeless_item()},
       {none, 100, none},
       100,
       day1,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(reached_stop(items_of(c.feed, c.ranks), c.stop_rank, c.stop_time), c.expected);
  }
}

}  // namespace
}  // namespace loomhaven
