// Committing pages: which fetched items are the same record, and where new ones go.
#include <gtest/gtest.h>

#include "archive/sqlite_db.h"
#include "archive_fixtures.h"
#include "list_comparison.h"

namespace loomhaven {
namespace {

using testing::ArchiveAt;
using testing::described;
using testing::feed_item;
using testing::ItemSpec;
using testing::numbered_items;

std::vector<std::string> numbered(int first, int count) {
  std::vector<std::string> texts;
  for (int n = first; n < first + count; ++n) texts.push_back("第" + std::to_string(n) + "条");
  return texts;
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(CommitPage, AFirstWalkKeepsTheFeedOrderAndItsCheckpoint) {
  ArchiveAt a;
  const auto first = a.commit(0, numbered_items(0, 100));
  EXPECT_TRUE(first.anchored);
  EXPECT_EQ(first.new_items, 100);
  EXPECT_EQ(first.held_items, 0);
  EXPECT_EQ(first.newest, DateTime::make(2024, 5, 20, 8, 0));
  EXPECT_EQ(first.oldest, DateTime::make(2024, 2, 11, 8, 0));
  a.commit(100, numbered_items(100, 30));
  EXPECT_EQ(a.contents(), numbered(0, 130));

  const WalkInfo walk = *a.archive->walk(a.walk);
  EXPECT_EQ(walk.next_offset, 200);
  EXPECT_EQ(walk.pages, 2);
  EXPECT_EQ(walk.new_items, 130);
  EXPECT_EQ(a.archive->runs().at(0).pages, 2);
  EXPECT_EQ(a.archive->runs().at(0).new_items, 130);
}

TEST(CommitPage, APageFetchedAgainChangesNothing) {
  ArchiveAt a;
  a.commit(0, numbered_items(0, 100));
  a.commit(100, numbered_items(100, 100));
  // A resume reads the page before its checkpoint again.
  const auto again = a.commit(100, numbered_items(100, 100));
  EXPECT_EQ(again.new_items, 0);
  EXPECT_EQ(again.held_items, 100);
  EXPECT_EQ(a.archive->message_count(), 200);
  EXPECT_EQ(a.contents(), numbered(0, 200));
}

TEST(CommitPage, ARelativeTimeAndTheLaterAbsoluteOneAreOneItem) {
  // Read at 12:33 as "3分钟前", the next day as "昨天 12:30".
  struct Case {
    const char* first;
    DateTime first_read;
    const char* later;
    DateTime later_read;
  } cases[] = {
      {"3分钟前", {2024, 5, 20, 12, 33, 12, 500}, "昨天 12:30", {2024, 5, 21, 9, 0, 0}},
      {"刚刚", {2024, 5, 20, 12, 30, 40}, "今天 12:30", {2024, 5, 20, 18, 0, 0}},
      {"2小时前", {2024, 5, 20, 14, 45, 0}, "5月20日 12:30", {2024, 6, 1, 9, 0, 0}},
      {"今天 12:30", {2024, 5, 20, 13, 0, 0}, "2024年5月20日 12:30:21", {2025, 1, 1, 9, 0, 0}},
  };
  for (const Case& c : cases) {
    ArchiveAt a;
    ItemSpec spec;
    spec.content = "午饭吃什么";
    spec.time_text = c.first;
    a.commit(0, {feed_item(spec, c.first_read)});
    spec.time_text = c.later;
    const auto result = a.commit(0, {feed_item(spec, c.later_read)});
    EXPECT_EQ(result.held_items, 1) << c.first << " / " << c.later;
    ASSERT_EQ(a.archive->message_count(), 1) << c.first << " / " << c.later;
    // The later, more precise time is the one kept.
    EXPECT_EQ(a.messages()[0]->time, read_time_text(c.later, c.later_read)->value) << c.later;
  }
}

TEST(CommitPage, TheSameTextAtClearlyDifferentTimesIsTwoItems) {
  const char* pairs[][2] = {
      {"2024年5月1日 08:00", "2024年5月2日 08:00"},
      {"2024年5月1日 08:00", "2024年5月1日 08:01"},
      {"2024年5月1日 08:00:05", "2024年5月1日 08:00:06"},
      {"3分钟前", "2小时前"},
  };
  for (const auto& pair : pairs) {
    ArchiveAt a;
    ItemSpec spec;
    spec.content = "签到";
    spec.time_text = pair[0];
    const auto first = feed_item(spec);
    spec.time_text = pair[1];
    a.commit(0, {first, feed_item(spec)});
    EXPECT_EQ(a.archive->message_count(), 2) << pair[0] << " / " << pair[1];
    // Fetched again, each finds its own record.
    a.commit(0, {first, feed_item(spec)});
    EXPECT_EQ(a.archive->message_count(), 2) << pair[0] << " / " << pair[1];
  }
}

TEST(CommitPage, TwoItemsTheTimeCannotTellApartOnOnePageStayTwo) {
  ArchiveAt a;
  ItemSpec spec;
  spec.content = "签到";
  a.commit(0, {feed_item(spec), feed_item(spec)});
  EXPECT_EQ(a.archive->message_count(), 2);
  a.commit(0, {feed_item(spec), feed_item(spec)});
  EXPECT_EQ(a.archive->message_count(), 2);
}

TEST(CommitPage, AuthorTextAndPictureArePartOfTheIdentity) {
  ArchiveAt a;
  ItemSpec base;
  ItemSpec other_author = base;
  other_author.uin = "20002";
  ItemSpec no_author = base;
  no_author.uin.reset();
  ItemSpec other_text = base;
  other_text.content = "你好！";
  ItemSpec with_picture = base;
  with_picture.picture = "http://p.test/1.jpg";
  ItemSpec empty_text = base;
  empty_text.content = "";
  const std::vector<FeedItem> page = {feed_item(base),         feed_item(other_author),
                                      feed_item(no_author),    feed_item(other_text),
                                      feed_item(with_picture), feed_item(empty_text)};
  a.commit(0, page);
  EXPECT_EQ(a.archive->message_count(), 6);
  EXPECT_EQ(a.commit(0, page).held_items, 6);
  EXPECT_EQ(a.archive->message_count(), 6);
}

TEST(CommitPage, TheNewestFetchsFieldsAreKept) {
  ArchiveAt a;
  ItemSpec spec;
  spec.type = "浏览3次";
  spec.comment = "小红：好！";
  a.commit(0, {feed_item(spec)});
  spec.type = "浏览9次";
  spec.comment = "小红：好！ 小刚：赞";
  spec.name = "小红（改名）";
  a.commit(0, {feed_item(spec)});
  const auto messages = a.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]->type, "浏览9次");
  EXPECT_EQ(messages[0]->comment->content, "小红：好！ 小刚：赞");
  EXPECT_EQ(messages[0]->user->username, "小红（改名）");
  // A less precise reading of the same time does not replace the better one.
  ItemSpec vague = spec;
  vague.time_text = "2024年5月1日 08:00:30";
  a.commit(0, {feed_item(vague)});
  vague.time_text = "2024年5月1日 08:00";
  a.commit(0, {feed_item(vague)});
  EXPECT_EQ(a.messages()[0]->time, DateTime::make(2024, 5, 1, 8, 0, 30));
}

TEST(CommitPage, AnUnreadableTimeMatchesOnlyTheSamePrintedText) {
  ArchiveAt a;
  ItemSpec spec;
  spec.time_text = "很久以前";
  a.commit(0, {feed_item(spec, {2024, 5, 20, 12, 0, 0})});
  a.commit(0, {feed_item(spec, {2024, 5, 21, 12, 0, 0})});
  EXPECT_EQ(a.archive->message_count(), 1);
  spec.time_text = "不久以前";
  a.commit(0, {feed_item(spec)});
  EXPECT_EQ(a.archive->message_count(), 2);
}

// Items the feed prints without any time (and so without text): the same one fetched
// again between the same neighbours is one record; two between different neighbours
// stay two.
TEST(CommitPage, ItemsWithoutATimeAreToldApartByTheirPlace) {
  ItemSpec timeless;
  timeless.time_text.reset();
  timeless.content.reset();
  timeless.picture = "http://p.test/a.jpg";
  auto page = numbered_items(0, 6);
  page.insert(page.begin() + 2, feed_item(timeless));
  page.insert(page.begin() + 5, feed_item(timeless));
  page.push_back(feed_item(timeless));

  ArchiveAt a;
  a.commit(0, page);
  EXPECT_EQ(a.archive->message_count(), 9);
  const auto again = a.commit(0, page);
  EXPECT_EQ(again.held_items, 9);
  EXPECT_EQ(a.archive->message_count(), 9);
  // Read again as a resume reads it, without knowing what came before the page.
  a.next_run();
  std::vector<FeedItem> tail(page.begin() + 1, page.end());
  EXPECT_EQ(a.commit(1, tail).held_items, 8);
  EXPECT_EQ(a.archive->message_count(), 9);
  // A new one between other neighbours is another item.
  page.insert(page.begin() + 8, feed_item(timeless));
  a.commit(0, page);
  EXPECT_EQ(a.archive->message_count(), 10);
  const std::vector<std::string> expected = {"第0条", "第1条", "(无)",  "第2条", "第3条",
                                             "(无)",  "第4条", "第5条", "(无)",  "(无)"};
  EXPECT_EQ(a.contents(), expected);
}

// A feed of few texts by few people, seven hours apart, its times printed as `kind` says:
// items alike in every field the time can tell apart fall on different pages.
std::vector<FeedItem> repetitive_feed(int count, int kind) {
  std::vector<FeedItem> items;
  for (int n = 0; n < count; ++n) {
    const DateTime t = DateTime{2024, 5, 20, 8, 0, 0}.plus_seconds(-7LL * 3600 * n);
    const std::string date = std::to_string(t.month) + "月" + std::to_string(t.day) + "日";
    const std::string clock = std::string(t.hour < 10 ? " 0" : " ") + std::to_string(t.hour) + ":" +
                              std::to_string(10 + n % 50);
    ItemSpec spec;
    spec.uin = std::to_string(10001 + n % 2);
    spec.content = "口头禅" + std::to_string(n % 3);
    const std::optional<std::string> texts[] = {
        std::to_string(t.year) + "年" + date + clock,  // to the minute
        date + clock,                                  // this year's, without the year
        std::to_string(t.year) + "年" + date,          // the day only
        std::string{"很久以前"},                       // not a time
        std::nullopt,                                  // no time at all
    };
    spec.time_text = texts[kind];
    items.push_back(feed_item(spec));
  }
  return items;
}

TEST(CommitPage, OneWalkKeepsEveryItemInTheOrderItMetThemHoweverAlike) {
  const char* kinds[] = {"minute", "no year", "day only", "unreadable", "no time"};
  for (int kind = 0; kind < 5; ++kind) {
    SCOPED_TRACE(kinds[kind]);
    const auto feed = repetitive_feed(90, kind);
    ArchiveAt a;
    for (int offset = 0; offset < 90; offset += 30) {
      a.commit(offset, std::vector<FeedItem>(feed.begin() + offset, feed.begin() + offset + 30),
               offset + 30);
    }
    std::vector<MessagePtr> walked;
    for (const FeedItem& item : feed) walked.push_back(item.message);
    EXPECT_EQ(described(a.messages()), described(walked));
  }
}

TEST(CommitPage, APageThatBeginsWithTheLastItemsOfThePageBeforeHoldsThemOnce) {
  // Three items posted while the walk went on push the feed down by three.
  const auto feed = numbered_items(0, 60);
  ArchiveAt a;
  a.commit(0, std::vector<FeedItem>(feed.begin(), feed.begin() + 30), 30);
  const auto second = a.commit(30, std::vector<FeedItem>(feed.begin() + 27, feed.begin() + 57), 60);
  EXPECT_EQ(second.held_items, 3);
  a.commit(60, std::vector<FeedItem>(feed.begin() + 57, feed.end()), 90);
  EXPECT_EQ(a.contents(), numbered(0, 60));
}

TEST(CommitPage, AnUpdatePutsNewItemsAboveTheOldTopAndStopsThere) {
  ArchiveAt a;
  a.commit(0, numbered_items(100, 100));
  a.commit(100, numbered_items(200, 100));
  a.archive->finish_walk(a.walk, a.run, WalkState::complete);

  // 150 new items on top: the first page holds only new ones, the second meets the old top.
  a.next_walk(WalkKind::update);
  const auto page0 = a.commit(0, numbered_items(-50, 100));
  EXPECT_EQ(page0.new_items, 100);
  EXPECT_FALSE(page0.reached_stop);
  const auto page1 = a.commit(100, numbered_items(50, 100));
  EXPECT_EQ(page1.new_items, 50);
  EXPECT_EQ(page1.held_items, 50);
  EXPECT_TRUE(page1.reached_stop);
  EXPECT_EQ(a.contents(), numbered(-50, 350));
}

TEST(CommitPage, AnOldItemMovedToTheTopDoesNotEndAnUpdate) {
  ArchiveAt a;
  a.commit(0, numbered_items(10, 20));
  a.archive->finish_walk(a.walk, a.run, WalkState::complete);
  a.next_walk(WalkKind::update);
  // Someone commented on item 25: it shows above five new ones.
  auto page = numbered_items(25, 1);
  const auto fresh = numbered_items(5, 5);
  page.insert(page.end(), fresh.begin(), fresh.end());
  EXPECT_FALSE(a.commit(0, page, 6).reached_stop);
  EXPECT_TRUE(a.commit(6, numbered_items(10, 5), 11).reached_stop);
}

TEST(CommitPage, AResumeAfterItemsWereAddedOrDeletedLeavesNoHole) {
  ArchiveAt a;
  a.commit(0, numbered_items(0, 100));
  a.commit(100, numbered_items(100, 100));  // checkpoint: offset 200
  // Three items above the checkpoint were deleted, so item 200 now stands at offset 197;
  // the resume reads again from the page before its checkpoint.
  a.next_run();
  auto shifted = numbered_items(103, 100);
  EXPECT_EQ(a.commit(100, shifted).held_items, 97);
  a.commit(200, numbered_items(203, 50));
  EXPECT_EQ(a.contents(), numbered(0, 253));
}

TEST(CommitPage, APageThatSharesNothingWithTheArchiveIsNotPlaced) {
  ArchiveAt a;
  a.commit(0, numbered_items(0, 100));
  a.next_run();
  const auto far = a.commit(300, numbered_items(400, 100));
  EXPECT_FALSE(far.anchored);
  EXPECT_EQ(a.archive->message_count(), 100);
  EXPECT_EQ(a.archive->walk(a.walk)->next_offset, 100);  // the checkpoint did not move
}

TEST(CommitPage, RenumbersWhenAGapHasNoRoomLeft) {
  ArchiveOptions narrow;
  narrow.rank_gap = 2;
  ArchiveAt a(narrow);
  auto page = numbered_items(0, 3);
  a.commit(0, page);
  // Ten items appear between the first two: room for one only.
  const auto between = numbered_items(100, 10);
  page.insert(page.begin() + 1, between.begin(), between.end());
  a.commit(0, page, 13);
  EXPECT_EQ(a.contents(), joined(joined({"第0条"}, numbered(100, 10)), {"第1条", "第2条"}));
  // The order holds for the next page too.
  a.commit(13, numbered_items(3, 2), 15);
  EXPECT_EQ(a.contents().back(), "第4条");
  EXPECT_EQ(a.archive->message_count(), 15);
}

TEST(CommitPage, AFailedPageLeavesNothingBehind) {
  ArchiveAt a;
  a.commit(0, numbered_items(0, 10), 10);
  // A trigger stands in for a write that fails half way through the page.
  a.archive->database().execute(
      "CREATE TRIGGER fail_late AFTER INSERT ON messages WHEN NEW.content = '第15条' "
      "BEGIN SELECT RAISE(ABORT, 'no'); END");
  EXPECT_THROW(a.commit(10, numbered_items(10, 10)), ArchiveError);
  EXPECT_EQ(a.archive->message_count(), 10);
  EXPECT_EQ(a.archive->walk(a.walk)->next_offset, 10);
  EXPECT_EQ(a.archive->walk(a.walk)->pages, 1);
  EXPECT_EQ(a.archive->runs().at(0).new_items, 10);
}

}  // namespace
}  // namespace loomhaven
