// The owner's post list and guestbook merged into the feed's 说说 and 留言: which feed item is
// which record (the same text in the same minute, or day, as far as the feed's time tells),
// what a record becomes as a message, and what stays the feed's.
#include "memories/owner_history.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "export/post_pictures.h"
#include "memory_fixture.h"
#include "sources/service_time.h"
#include "support/message_builder.h"

namespace loomhaven::memories {
namespace {

using loomhaven::testing::a_message;
using testing::parse_when;

const auto owner = std::make_shared<User>("10001", "小明");

// A feed time as the feed prints it: "2024-05-01 08:30" (a clock time), "2024-05-01" (the date
// alone), or "" (a time that tells no day, read as the moment of reading).
MessagePtr feed_item(const std::string& when, const std::string& text,
                     const UserPtr& author = owner) {
  if (when.empty()) {
    return a_message().by(author).at(DateTime{2027, 1, 5, 1, 2, 3}, TimeGrain::none).saying(text);
  }
  const TimeGrain grain = when.size() > 10 ? TimeGrain::hour : TimeGrain::day;
  return a_message().by(author).at(parse_when(when), grain).saying(text);
}

// "2024-05-01 08:30:15" on the service's clock.
std::int64_t unix_at(const std::string& when) {
  return sources::unix_seconds_of_service_text(when).value();
}

sources::Post post(const std::string& when, const std::string& text) {
  sources::Post p;
  p.tid = "t" + when;
  p.uin = owner->uin;
  p.name = owner->username;
  p.created = unix_at(when);
  p.content = text;
  return p;
}

sources::GuestbookMessage message(const std::string& when, const std::string& text) {
  sources::GuestbookMessage m;
  m.id = "m" + when;
  m.uin = "20002";
  m.name = "访客";
  m.time = unix_at(when);
  m.content = text;
  return m;
}

// How the feed words a guestbook message once post-processing took the owner's name out.
std::string as_feed_leave(const std::string& text) { return "访客 在  的空间留言：" + text; }

StateSnapshot feed_of(std::vector<MessagePtr> says, std::vector<MessagePtr> leaves = {}) {
  StateSnapshot feed;
  feed.now_login_user = owner;
  feed.save_path = "/tmp/account";
  feed.user_says = std::move(says);
  feed.leaves = std::move(leaves);
  feed.all_messages = feed.user_says;
  feed.all_messages.insert(feed.all_messages.end(), feed.leaves.begin(), feed.leaves.end());
  // Post-processing leaves every list newest first.
  std::stable_sort(feed.all_messages.begin(), feed.all_messages.end(),
                   [](const MessagePtr& a, const MessagePtr& b) { return *a->time > *b->time; });
  return feed;
}

struct MatchCase {
  const char* name;
  bool guestbook;
  const char* feed_when;
  std::string feed_text;
  const char* record_when;
  std::string record_text;
  bool same;
};

class MatchCases : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchCases, TheFeedItemIsTheRecordOrStaysBesideIt) {
  const MatchCase& c = GetParam();
  SCOPED_TRACE(c.name);
  const MessagePtr item =
      feed_item(c.feed_when, c.guestbook ? as_feed_leave(c.feed_text) : c.feed_text);
  sources::SourceLists owner_lists;
  StateSnapshot feed;
  if (c.guestbook) {
    owner_lists.guestbook.emplace({message(c.record_when, c.record_text)});
    feed = feed_of({}, {item});
  } else {
    owner_lists.posts.emplace({post(c.record_when, c.record_text)});
    feed = feed_of({item});
  }
  const StateSnapshot merged = with_owner_lists(feed, owner_lists);
  const auto& list = c.guestbook ? merged.leaves : merged.user_says;

  const bool item_kept = std::find(list.begin(), list.end(), item) != list.end();
  EXPECT_EQ(list.size(), c.same ? 1u : 2u);
  EXPECT_NE(item_kept, c.same);
  // The record is there either way, at its own time; all_messages gains it only when no
  // feed item was it.
  EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const MessagePtr& m) {
    return m->time && m->time->to_text() == std::string(c.record_when) && m != item;
  }));
  EXPECT_EQ(merged.all_messages.size(), c.same ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MatchCases,
    ::testing::Values(
        MatchCase{"same minute, same text", false, "2024-05-01 08:30", "海边的日落",
                  "2024-05-01 08:30:15", "海边的日落", true},
        MatchCase{"the last second of the minute", false, "2024-05-01 08:30", "海边的日落",
                  "2024-05-01 08:30:59", "海边的日落", true},
        MatchCase{"same minute, another text", false, "2024-05-01 08:30", "海边的日落",
                  "2024-05-01 08:30:15", "山里的日出", false},
        MatchCase{"the next minute, same text", false, "2024-05-01 08:30", "海边的日落",
                  "2024-05-01 08:31:00", "海边的日落", false},
        MatchCase{"the same minute of another day", false, "2024-05-02 08:30", "海边的日落",
                  "2024-05-01 08:30:15", "海边的日落", false},
        MatchCase{"a date alone, the same day", false, "2024-05-01", "海边的日落",
                  "2024-05-01 23:59:59", "海边的日落", true},
        MatchCase{"a date alone, the day after", false, "2024-05-02", "海边的日落",
                  "2024-05-01 23:59:59", "海边的日落", false},
        MatchCase{"a time that tells no day, same text", false, "", "打卡", "2019-03-04 07:00:00",
                  "打卡", true},
        MatchCase{"a time that tells no day, another text", false, "", "打卡",
                  "2019-03-04 07:00:00", "打卡了", false},
        MatchCase{"the feed's text a beginning of the post's", false, "2024-05-01 08:30",
                  "今天去了海边，看到", "2024-05-01 08:30:15", "今天去了海边，看到了日落", false},
        MatchCase{"a beginning of the post's with an ellipsis", false, "2024-05-01 08:30",
                  "今天去了海边…", "2024-05-01 08:30:15", "今天去了海边，看到了日落", false},
        MatchCase{"the owner's name, which the feed's text has lost", false, "2024-05-01 08:30",
                  "和一起去海边", "2024-05-01 08:30:15", "和小明一起去海边", true},
        MatchCase{"a guestbook message: same minute, same text", true, "2024-05-01 08:30", "你好呀",
                  "2024-05-01 08:30:40", "你好呀", true},
        MatchCase{"a guestbook message: another minute", true, "2024-05-01 08:29", "你好呀",
                  "2024-05-01 08:30:40", "你好呀", false},
        MatchCase{"a guestbook message naming the owner", true, "2024-05-01 08:30", "生日快乐！",
                  "2024-05-01 08:30:40", "小明生日快乐！", true},
        MatchCase{"a guestbook message: a date alone, same day", true, "2024-05-01", "你好呀",
                  "2024-05-01 08:30:40", "你好呀", true}));

TEST(OwnerHistory, AnItemOfTheGuestbookListWithoutTheGuestbookWordingIsNoMessage) {
  // A post that mentions the word lands in 留言 too; its whole text is no message's text.
  const MessagePtr post_with_word = feed_item("2024-05-01 08:30", "谢谢大家的留言");
  sources::SourceLists lists;
  lists.guestbook.emplace({message("2024-05-01 08:30:10", "谢谢大家的留言")});
  const StateSnapshot merged = with_owner_lists(feed_of({}, {post_with_word}), lists);
  ASSERT_EQ(merged.leaves.size(), 2u);
  EXPECT_NE(std::find(merged.leaves.begin(), merged.leaves.end(), post_with_word),
            merged.leaves.end());
}

TEST(OwnerHistory, AClockTimeIsMatchedBeforeADateAloneAndEachRecordIsOneItemAtMost) {
  // Two posts of one day in the same words; the feed shows the morning one with its date
  // alone, above the evening one with its clock time. Taken in the list's order, the date
  // alone would take the evening post and leave the clock time without its own.
  const MessagePtr date_alone = feed_item("2024-05-01", "打卡");
  const MessagePtr evening = feed_item("2024-05-01 20:00", "打卡");
  sources::SourceLists lists;
  lists.posts.emplace({post("2024-05-01 20:00:30", "打卡"), post("2024-05-01 08:00:05", "打卡")});
  const StateSnapshot merged = with_owner_lists(feed_of({date_alone, evening}), lists);
  ASSERT_EQ(merged.user_says.size(), 2u);
  for (const MessagePtr& m : merged.user_says) {
    EXPECT_NE(m, date_alone);
    EXPECT_NE(m, evening);
  }
  EXPECT_EQ(merged.all_messages.size(), 2u);

  // One post, and two items of its minute in its words: one of them is another post.
  const MessagePtr first = feed_item("2024-05-01 20:00", "打卡");
  const MessagePtr second = feed_item("2024-05-01 20:00", "打卡");
  lists.posts.emplace({post("2024-05-01 20:00:30", "打卡")});
  const StateSnapshot once = with_owner_lists(feed_of({first, second}), lists);
  ASSERT_EQ(once.user_says.size(), 2u);
  EXPECT_NE(once.user_says[0], first);
  EXPECT_EQ(once.user_says[1], second);
}

TEST(OwnerHistory, APostBecomesAMessageOfTheOwnerAtItsTimeWithItsWholeTextAndFirstPicture) {
  sources::Post p = post("2024-05-01 08:30:15", "今天去了海边，看到了日落");
  p.pictures.push_back({"http://pic.example/b/1", "http://pic.example/l/1",
                        "http://pic.example/m/1", "http://pic.example/s/1", "1"});
  p.pictures.push_back({"http://pic.example/b/2", "", "", "", "2"});
  sources::Post thumbnail_only = post("2024-04-01 10:00:00", "只有小图");
  thumbnail_only.pictures.push_back({"", "", "", "http://pic.example/s/3", "3"});
  sources::Post local = post("2024-03-01 10:00:00", "本地地址");
  local.pictures.push_back({"file:///etc/passwd", "", "", "", "4"});
  sources::SourceLists lists;
  lists.posts.emplace({p, thumbnail_only, local, post("2024-02-01 10:00:00", "没有图片")});

  const StateSnapshot merged = with_owner_lists(feed_of({}), lists);
  ASSERT_EQ(merged.user_says.size(), 4u);
  const Message& first = *merged.user_says[0];
  EXPECT_EQ(first.user, owner);
  EXPECT_EQ(first.time->to_text(), "2024-05-01 08:30:15");
  // Exactly what the feed gives a clock time: known to the day and to the hour.
  EXPECT_EQ(first.time_grain, TimeGrain::hour);
  EXPECT_EQ(first.content, "今天去了海边，看到了日落");
  // The address the posts' pictures are saved under, so that memories find the file.
  EXPECT_EQ(first.images, post_picture_address(p.pictures[0]));
  EXPECT_EQ(merged.user_says[1]->images, post_picture_address(thumbnail_only.pictures[0]));
  EXPECT_EQ(merged.user_says[2]->images, std::nullopt) << "never a local path";
  EXPECT_EQ(merged.user_says[3]->images, std::nullopt);
}

TEST(OwnerHistory, WithoutALoginTheRecordsNameTheirOwnAuthorsAndTextsStayWhole) {
  StateSnapshot feed = feed_of({});
  feed.now_login_user = nullptr;
  sources::SourceLists lists;
  lists.posts.emplace({post("2024-05-01 08:30:15", "和小明一起")});
  lists.guestbook.emplace(
      {message("2024-05-02 09:00:00", "你好"), message("2024-05-01 09:00:00", "又来了")});
  const StateSnapshot merged = with_owner_lists(feed, lists);
  ASSERT_EQ(merged.user_says.size(), 1u);
  EXPECT_EQ(merged.user_says[0]->user->uin, "10001");
  EXPECT_EQ(merged.user_says[0]->user->username, "小明");
  ASSERT_EQ(merged.leaves.size(), 2u);
  EXPECT_EQ(merged.leaves[0]->user->username, "访客");
  EXPECT_EQ(merged.leaves[0]->user, merged.leaves[1]->user) << "one record per person";
  EXPECT_EQ(merged.leaves[0]->images, std::nullopt);
}

TEST(OwnerHistory, ListsStayNewestFirstAndWhatTheOwnerListsDoNotTouchStaysTheFeeds) {
  const MessagePtr shown = feed_item("2024-05-03 10:00", "第三天");
  const MessagePtr gone = feed_item("2024-05-02 10:00", "已删除的说说");
  const MessagePtr same_minute = feed_item("2024-05-01 10:00", "同一分钟");
  const MessagePtr leave = feed_item("2024-05-02 12:00", as_feed_leave("留个脚印"), owner);
  StateSnapshot feed = feed_of({shown, gone, same_minute}, {leave});
  feed.forward = {feed_item("2024-05-01 11:00", "转发 某人 的说说：好")};
  feed.other = {feed_item("2024-05-01 12:00", "系统通知")};
  feed.friends = {std::make_shared<User>("20002", "访客")};
  feed.most_interactive_user = {{"访客", "20002", 3}};

  sources::SourceLists lists;
  lists.posts.emplace({post("2024-05-03 10:00:20", "第三天"), post("2024-05-02 23:00:00", "新的"),
                       post("2024-05-01 10:00:00", "另一条")});
  lists.guestbook.emplace({message("2024-05-04 08:00:00", "最新的留言")});
  const StateSnapshot merged = with_owner_lists(feed, lists);

  std::vector<std::string> says;
  for (const MessagePtr& m : merged.user_says) says.push_back(*m->content);
  // Of equal times, the records before the feed's items.
  EXPECT_EQ(says,
            (std::vector<std::string>{"第三天", "新的", "已删除的说说", "另一条", "同一分钟"}));
  EXPECT_NE(merged.user_says[0], shown) << "the post list's record, to the second";
  ASSERT_EQ(merged.leaves.size(), 2u);
  EXPECT_EQ(*merged.leaves[0]->content, "最新的留言");
  EXPECT_EQ(merged.leaves[1], leave);

  // The feed's five messages, and the three records that none of them is.
  std::vector<std::string> all;
  for (const MessagePtr& m : merged.all_messages) all.push_back(m->time->to_text());
  EXPECT_EQ(all, (std::vector<std::string>{"2024-05-04 08:00:00", "2024-05-03 10:00:00",
                                           "2024-05-02 23:00:00", "2024-05-02 12:00:00",
                                           "2024-05-02 10:00:00", "2024-05-01 10:00:00",
                                           "2024-05-01 10:00:00"}));
  EXPECT_EQ(merged.all_messages[1], shown) << "a record the feed shows is there as its item";
  EXPECT_EQ(merged.all_messages[5], same_minute) << "of equal times, the feed's first";
  EXPECT_EQ(merged.forward, feed.forward);
  EXPECT_EQ(merged.other, feed.other);
  EXPECT_EQ(merged.friends, feed.friends);
  EXPECT_EQ(merged.most_interactive_user, feed.most_interactive_user);
  EXPECT_EQ(merged.now_login_user, feed.now_login_user);
  EXPECT_EQ(merged.save_path, feed.save_path);
}

TEST(OwnerHistory, ListsNeverWalkedLeaveTheFeedAsItIsAndAnEmptyOneAddsNothing) {
  const StateSnapshot feed =
      feed_of({feed_item("2024-05-01 10:00", "一条"), feed_item("2024-04-01 10:00", "两条")},
              {feed_item("2024-05-01 10:00", as_feed_leave("你好"))});
  const auto same_lists = [&feed](const StateSnapshot& merged) {
    EXPECT_EQ(merged.user_says, feed.user_says);
    EXPECT_EQ(merged.leaves, feed.leaves);
    EXPECT_EQ(merged.all_messages, feed.all_messages);
  };
  same_lists(with_owner_lists(feed, {}));

  sources::SourceLists walked_empty;
  walked_empty.posts.emplace();
  walked_empty.guestbook.emplace();
  same_lists(with_owner_lists(feed, walked_empty));

  // Only the guestbook walked: 说说 stays the feed's.
  sources::SourceLists guestbook_only;
  guestbook_only.guestbook.emplace({message("2024-05-01 10:00:30", "你好")});
  const StateSnapshot merged = with_owner_lists(feed, guestbook_only);
  EXPECT_EQ(merged.user_says, feed.user_says);
  ASSERT_EQ(merged.leaves.size(), 1u);
  EXPECT_NE(merged.leaves[0], feed.leaves[0]);
}

}  // namespace
}  // namespace loomhaven::memories
