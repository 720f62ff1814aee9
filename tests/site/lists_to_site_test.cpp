#include <gtest/gtest.h>

#include "files/md5.h"
#include "site/lists_to_site.h"
#include "site_fixture.h"

namespace loomhaven::site {
namespace {

using loomhaven::testing::make_user;

TEST(ListsToSite, PicturesBecomeTheirFilesInThePictureFolderOtherValuesNone) {
  // The name is the MD5 of the whole address, query included, and ends in .jpg even for a .png
  // address. Values that are not http or https addresses give an empty name.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"https://pics.example/a.jpg?x=1&y=2",
       "images/" + string_to_md5("https://pics.example/a.jpg?x=1&y=2") + ".jpg"},
      {"http://p/b.png", "images/" + string_to_md5("http://p/b.png") + ".jpg"},
      {"local/pic.jpg", ""},
      {"../../etc/passwd", ""},
      {"", ""},
  };
  for (const auto& [address, file] : cases) EXPECT_EQ(picture_file_for(address), file) << address;
  EXPECT_EQ(avatar_file_for("12345"), "avatars/12345.jpg");
  // The uin becomes part of a path, so an empty one or one with characters other than digits gives
  // no file.
  for (const char* uin : {"", "../1", "12/3", "abc"}) EXPECT_EQ(avatar_file_for(uin), "") << uin;
}

TEST(ListsToSite, TheFourListsPeopleAndRankingKeepTheirOrderAndValues) {
  StateSnapshot lists = testing::small_lists();
  const MessagePtr post = lists.user_says[0];
  const UserPtr bob = lists.friends[1];
  // A comment with a time but no text must arrive as an empty string, not as an absent comment.
  post->comment =
      std::make_shared<Comment>(Comment{bob, DateTime{2020, 1, 3, 0, 0, 0, 0}, std::nullopt});
  // The null entry has to be skipped: the list still yields one message below.
  lists.user_says.push_back(nullptr);
  lists.leaves[0]->user = nullptr;
  // Bob leads here, while small_lists() names Ann first, so the checks below show that the ranking
  // follows this order.
  lists.most_interactive_user = {{"Bob", "222", 4}, {"Ann", "12345", 2}};
  const SiteInput input = site_input_from(lists);
  EXPECT_EQ(input.account.uin, "12345");
  EXPECT_EQ(input.account.avatar, "avatars/12345.jpg");
  ASSERT_EQ(input.lists[0].size(), 1U);
  const SiteMessage& m = input.lists[0][0];
  EXPECT_EQ(m.author_name, "Ann");
  EXPECT_EQ(m.time, post->time);
  EXPECT_EQ(m.picture, picture_file_for(*post->images));
  EXPECT_EQ(m.comment, std::optional<std::string>{""});  // a comment block without text
  EXPECT_EQ(m.comment_time, post->comment->time);
  ASSERT_EQ(input.lists[1].size(), 1U);
  EXPECT_EQ(input.lists[1][0].author_uin, "");
  EXPECT_EQ(input.lists[1][0].picture, "");  // no web address
  EXPECT_TRUE(input.lists[2].empty());
  ASSERT_EQ(input.people.size(), 2U);
  EXPECT_EQ(input.people[1].username, "Bob");
  ASSERT_EQ(input.ranking.size(), 2U);
  EXPECT_EQ(input.ranking[0].person.uin, "222");
  EXPECT_EQ(input.ranking[0].count, 4);
  EXPECT_EQ(input.ranking[0].person.avatar, "avatars/222.jpg");
}

}  // namespace
}  // namespace loomhaven::site
