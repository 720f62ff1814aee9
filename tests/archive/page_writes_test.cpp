// Writing a matched and placed page: the records, the page's answer, and where the walk
// stands afterwards.
#include <gtest/gtest.h>

#include "archive/page_writes.h"
#include "held_records.h"

namespace loomhaven {
namespace {

using page_commit::HeldRecord;
using page_commit::PageItem;
using page_commit::write_page;
using testing::HeldRank;
using testing::HoldingFirstPage;
using testing::numbered_items;
using testing::with_rank_gap;

FeedItem numbered(int n) { return numbered_items(n, 1)[0]; }

// Builds by hand what matching would give for a held item. The rank comes from the record and
// item.rank is left alone; the match gets the feed item's own time text and span. The feed item is
// kept by address, so it must outlive the result.
PageItem held_item(const FeedItem& feed, const HeldRank& record, bool anchor) {
  PageItem item;
  item.feed = &feed;
  item.span = time_span_of(feed);
  item.match = HeldRecord{record.id, record.rank, feed.time_text, item.span};
  item.anchor = anchor;
  return item;
}

// Without a match the item counts as new, and the caller has to choose a rank that is free and
// lies where the item belongs.
PageItem new_item(const FeedItem& feed, std::int64_t rank) {
  PageItem item;
  item.feed = &feed;
  item.span = time_span_of(feed);
  item.rank = rank;
  return item;
}

// write_page takes the number of new items as an argument of its own, so it is counted here from
// the same list to keep the two in step.
int new_items_of(const std::vector<PageItem>& items) {
  return static_cast<int>(
      std::count_if(items.begin(), items.end(), [](const PageItem& item) { return !item.match; }));
}

// No id, no such record and a record without text all give nullopt; a comparison with an expected
// text fails in each of these cases.
std::optional<std::string> text_of(Archive& archive, std::optional<std::int64_t> id) {
  if (!id) return std::nullopt;
  auto row = archive.database().prepare("SELECT content FROM messages WHERE id = ?1");
  row.bind(1, *id);
  if (!row.step()) return std::nullopt;
  return row.optional_text(0);
}

TEST(PageWrites, NewItemsGoInAtTheirRanksAndHeldOnesAreRefreshed) {
  // Records stand 100 ranks apart, so the first record's rank plus 50 falls between it and the
  // second.
  HoldingFirstPage a(3, with_rank_gap(100));
  // The records were committed in the run before; without a new run, first_run and last_run could
  // not be told apart below.
  a.next_run();
  FeedItem seen_again = numbered(0);
  seen_again.message->type = "浏览9次";
  const std::vector<FeedItem> feed = {seen_again, numbered(50), numbered(1)};
  const std::vector<PageItem> items = {held_item(feed[0], a.held[0], true),
                                       new_item(feed[1], a.held[0].rank + 50),
                                       held_item(feed[2], a.held[1], true)};
  write_page(a.db(), PageToCommit{a.walk, a.run, 0, 3, &feed}, items, new_items_of(items));

  // 第2条 is not on this page and must stay as it was, after the others.
  EXPECT_EQ(a.contents(), (std::vector<std::string>{"第0条", "第50条", "第1条", "第2条"}));
  EXPECT_EQ(a.messages()[0]->type, "浏览9次");
  // A new record begins in this run; a held one was last seen in it.
  auto runs = a.db().prepare("SELECT content, first_run, last_run FROM messages ORDER BY rank");
  std::vector<std::string> seen;
  while (runs.step()) {
    // Two flags: first seen in this run, then last seen in this run. 第50条 is 1/1, the refreshed
    // records 0/1, and 第2条, which the page did not show, 0/0.
    seen.push_back(runs.text(0) + " " + std::to_string(runs.int64(1) == a.run) + "/" +
                   std::to_string(runs.int64(2) == a.run));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"第0条 0/1", "第50条 1/1", "第1条 0/1", "第2条 0/0"}));
}

// The walk goes on from the last item kept in the page's order: a held item out of that
// order is not where it stands.
TEST(PageWrites, TheWalkStandsAtTheLastItemKeptInThePagesOrder) {
  struct Case {
    const char* what;
    std::vector<int> items;  // held places, or 50 for a new item
    std::vector<bool> anchors;
    std::string walk_at;
  };
  // In the second case the page ends with held 第2条, which is no anchor, so the walk stands at the
  // new 第50条 before it. In the third nothing on the page can move the walk, and it stays at 第2条,
  // the end of the fixture's first page.
  const Case cases[] = {
      {"a held anchor last", {50, 1}, {false, true}, "第1条"},
      {"a held item out of order last", {50, 2}, {false, false}, "第50条"},
      {"only held items out of order: where it stood", {1}, {false}, "第2条"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HoldingFirstPage a(3, with_rank_gap(100));
    a.next_run();
    std::vector<FeedItem> feed;
    for (const int n : c.items) feed.push_back(numbered(n));
    std::vector<PageItem> items;
    for (std::size_t i = 0; i < feed.size(); ++i) {
      // The new item goes one gap past the last record. Its entry in anchors is not used, since
      // new_item takes no such flag.
      items.push_back(
          c.items[i] == 50
              ? new_item(feed[i], a.held[2].rank + 100)
              : held_item(feed[i], a.held.at(static_cast<std::size_t>(c.items[i])), c.anchors[i]));
    }
    // The next offset of 142 is far more than the one or two items given, which shows that the
    // walk takes it from the page and does not count items.
    write_page(a.db(), PageToCommit{a.walk, a.run, 100, 142, &feed}, items, new_items_of(items));

    const WalkInfo walk = *a.archive->walk(a.walk);
    EXPECT_EQ(text_of(*a.archive, walk.last_message), c.walk_at);
    EXPECT_EQ(walk.next_offset, 142);
    // The walk's totals include the fixture's first page and its three new items, while the run
    // begun by next_run counts this page alone.
    EXPECT_EQ(walk.pages, 2);
    EXPECT_EQ(walk.new_items, 3 + new_items_of(items));
    const RunInfo run = a.archive->runs().back();
    EXPECT_EQ(run.pages, 1);
    EXPECT_EQ(run.new_items, new_items_of(items));
  }
}

TEST(PageWrites, EveryItemNotesThePagesAnswerAndItsPlaceInIt) {
  HoldingFirstPage a(3, with_rank_gap(100));
  // Offset and length differ, so that swapped columns would show.
  const KeptAnswer answer{"20240520T120000Z.warc.gz", 1234, 567, {2024, 5, 20, 12, 0, 0}};
  const std::vector<FeedItem> feed = {numbered(0), numbered(50)};
  const std::vector<PageItem> items = {held_item(feed[0], a.held[0], true),
                                       new_item(feed[1], a.held[0].rank + 50)};
  PageToCommit page{a.walk, a.run, 0, 2, &feed};
  // The page holds only a pointer to the answer, which must live until write_page returns.
  page.answer = &answer;
  write_page(a.db(), page, items, 1);

  auto noted = a.db().prepare(
      "SELECT id, run, walk, page_offset, file, record_offset, record_length FROM answers");
  ASSERT_TRUE(noted.step());
  const std::int64_t id = noted.int64(0);
  EXPECT_EQ(noted.int64(1), a.run);
  EXPECT_EQ(noted.int64(2), a.walk);
  EXPECT_EQ(noted.int64(3), 0);
  EXPECT_EQ(noted.text(4), answer.file);
  EXPECT_EQ(noted.int64(5), answer.offset);
  EXPECT_EQ(noted.int64(6), answer.length);
  // One row for the whole page, although two items came with it.
  EXPECT_FALSE(noted.step());

  // Reads the records afresh at each call, so it can be used again after the second write. A dash
  // stands for NULL.
  const auto notes = [&a] {
    std::vector<std::string> texts;
    auto rows = a.db().prepare("SELECT content, answer, answer_item FROM messages ORDER BY rank");
    while (rows.step()) {
      texts.push_back(rows.text(0) + " " + (rows.is_null(1) ? "-" : std::to_string(rows.int64(1))) +
                      " " + (rows.is_null(2) ? "-" : std::to_string(rows.int64(2))));
    }
    return texts;
  };
  // With an answer id of 1, the second item would read "第50条 1 1": the answer's row, then the
  // item's place on the page, counted from 0.
  const std::string in_answer = " " + std::to_string(id) + " ";
  EXPECT_EQ(notes(),
            (std::vector<std::string>{"第0条" + in_answer + "0", "第50条" + in_answer + "1",
                                      "第1条 - -", "第2条 - -"}));

  // Fetched again without keeping the answer: the record notes none.
  const std::vector<FeedItem> again = {numbered(0)};
  write_page(a.db(), PageToCommit{a.walk, a.run, 0, 1, &again},
             {held_item(again[0], a.held[0], true)}, 0);
  // Both columns must be cleared, or the record would still point to an answer that did not bring
  // its present state.
  EXPECT_EQ(notes().front(), "第0条 - -");
}

}  // namespace
}  // namespace loomhaven
