// The picture wall's pictures: the feed's, and every picture of every post of the list, each
// post picture once, newest first; a feed item that is a post of the list gives way to the
// post's pictures, and without the list the wall is the feed's as it always was.
#include "memories/wall_pictures.h"

#include <gtest/gtest.h>

#include "memory_fixture.h"
#include "sources/service_time.h"
#include "support/message_builder.h"

namespace loomhaven::memories {
namespace {

using loomhaven::testing::a_message;
using testing::parse_when;

const auto owner = std::make_shared<User>("10001", "小明");

MessagePtr item(const std::string& when, const std::string& text, std::string picture) {
  return a_message()
      .by(owner)
      .at(parse_when(when), TimeGrain::hour)
      .saying(text)
      .with_picture(std::move(picture));
}

sources::Post post(const std::string& when, const std::string& text,
                   std::vector<std::string> pictures) {
  sources::Post p;
  p.tid = "t" + when;
  p.uin = owner->uin;
  p.name = owner->username;
  p.created = sources::unix_seconds_of_service_text(when).value();
  p.content = text;
  for (const std::string& address : pictures) {
    p.pictures.push_back({address + "/b", address + "/l", address + "/m", address + "/s", address});
  }
  return p;
}

StateSnapshot feed_of(std::vector<MessagePtr> says, std::vector<MessagePtr> others = {}) {
  StateSnapshot feed;
  feed.now_login_user = owner;
  feed.user_says = says;
  feed.all_messages = says;
  feed.all_messages.insert(feed.all_messages.end(), others.begin(), others.end());
  std::stable_sort(feed.all_messages.begin(), feed.all_messages.end(),
                   [](const MessagePtr& a, const MessagePtr& b) { return *a->time > *b->time; });
  return feed;
}

std::vector<std::string> addresses(const std::vector<WallPicture>& pictures) {
  std::vector<std::string> out;
  for (const WallPicture& p : pictures) out.push_back(p.address);
  return out;
}

using Addresses = std::vector<std::string>;

TEST(WallPictures, WithoutThePostListTheFeedsPicturesStayOnePerItem) {
  const MessagePtr other = a_message()
                               .at(parse_when("2024-05-03 10:00"), TimeGrain::hour)
                               .saying("别人的")
                               .with_picture("http://f/same");
  const StateSnapshot feed = feed_of({item("2024-05-02 10:00", "一", "http://f/same"),
                                      item("2024-05-01 10:00", "二", "not a web address")},
                                     {other});
  const auto pictures = wall_pictures(feed, {});
  // Equal addresses of two items are two tiles; a value that is no web address is none.
  EXPECT_EQ(addresses(pictures), (Addresses{"http://f/same", "http://f/same"}));
  EXPECT_EQ(pictures[0].message, other);
}

TEST(WallPictures, EveryPostPictureOnceNewestFirstAndTheFeedsCopyOfAPostGivesWay) {
  // The feed shows the post of 05-02 (its first picture at a smaller size) and an item that
  // is no post of the list.
  const StateSnapshot feed = feed_of({item("2024-05-02 10:00", "西湖", "http://p/a/m"),
                                      item("2024-05-01 09:00", "不在列表里", "http://f/x")});
  sources::SourceLists owner_lists;
  owner_lists.posts =
      std::vector<sources::Post>{post("2024-05-03 08:00:00", "最新", {"http://p/c"}),
                                 post("2024-05-02 10:00:30", "西湖", {"http://p/a", "http://p/b"}),
                                 // The same picture in an older post too: one tile.
                                 post("2024-04-30 08:00:00", "旧的", {"http://p/b", "ftp://p/d"})};
  const auto pictures = wall_pictures(feed, owner_lists);
  EXPECT_EQ(addresses(pictures),
            (Addresses{"http://p/c/b", "http://p/a/b", "http://p/b/b", "http://f/x"}));
  const WallPicture& second = pictures[2];
  EXPECT_EQ(second.post_tid, "t2024-05-02 10:00:30");
  EXPECT_EQ(second.number, 2u);
  EXPECT_EQ(second.of, 2u);
  EXPECT_EQ(second.shown_address, "http://p/b/m") << "a smaller size while none is saved";
  EXPECT_EQ(second.message, nullptr);
  EXPECT_EQ(pictures[3].message, feed.user_says[1]);
}

TEST(WallPictures, APostPictureTheFeedShowsAtTheSameAddressIsOneTile) {
  const StateSnapshot feed = feed_of({item("2024-05-05 10:00", "别的话", "http://p/a/b")});
  sources::SourceLists owner_lists;
  owner_lists.posts = std::vector<sources::Post>{post("2024-05-01 08:00:00", "一", {"http://p/a"})};
  EXPECT_EQ(addresses(wall_pictures(feed, owner_lists)), (Addresses{"http://p/a/b"}));
}

}  // namespace
}  // namespace loomhaven::memories
