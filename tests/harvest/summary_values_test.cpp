// The summary's values from a snapshot: counts, the earliest post, the top person, the
// ranking rows, the interaction lines and the quote text.
#include "harvest/summary_values.h"
#include "support/message_builder.h"

#include <gtest/gtest.h>

namespace loomhaven {
namespace {

const Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:9");

MessagePtr post(std::string content, std::optional<DateTime> time) {
  return testing::a_message().saying(std::move(content)).at(time);
}

// The placeholder 无 stands in for a missing time, post and person, while counts show 0. The spaces
// around each value belong to the value itself, so the surrounding labels carry none.
TEST(SummaryValues, EmptyListsShowZeroAndNothing) {
  const SummaryValues values = summarise(StateSnapshot{}, endpoints);
  const std::vector<InteractionLine> expected{
      {"你发布了", " 0 ", "条说说"},
      {"有", " 0 ", "条留言"},
      {"有", " 0 ", "个人与你空间有过交互"},
      {"最早的说说发布在", " 无 ", "，那个时候的你有这么多烦恼嘛"},
      {"和你交互最多的人是", " @无 ", "现在的她/他怎么样了呢"},
  };
  EXPECT_TRUE(interaction_lines(values) == expected);
  EXPECT_EQ(values.earliest_time, "无");
  EXPECT_EQ(values.earliest_content, "无");
  EXPECT_TRUE(values.ranking.empty());
  // No logged-in user yet (a login whose profile failed): the greeting stays empty.
  EXPECT_TRUE(values.username.empty() && values.avatar_url.empty());
}

TEST(SummaryValues, TheEarliestPostIsTheLastOfTheNewestFirstList) {
  StateSnapshot snapshot;
  snapshot.now_login_user = std::make_shared<User>("10001", "小明", endpoints);
  // Listed newest first, so the 2015 post is last and supplies both earliest_time and
  // earliest_content. Its final argument, 5, is microseconds and prints as ".000005".
  snapshot.user_says = {post("2021 的说说", DateTime::make(2021, 6, 1, 8, 0, 0)),
                        post("2015 的说说", DateTime::make(2015, 3, 4, 12, 34, 0, 5))};
  // Undated entries still count, because leaves is simply the size of the list.
  snapshot.leaves = {post("a", {}), post("b", {}), post("c", {})};
  snapshot.friends = {std::make_shared<User>("1", "x", endpoints)};
  const SummaryValues values = summarise(snapshot, endpoints);
  EXPECT_EQ(values.posts, 2U);
  EXPECT_EQ(values.leaves, 3U);
  EXPECT_EQ(values.people, 1U);
  EXPECT_EQ(values.earliest_time, "2015-03-04 12:34:00.000005");
  EXPECT_EQ(values.earliest_content, "2015 的说说");
  EXPECT_EQ(values.username, "小明");
  // Built from the base address handed to summarise and the logged-in user's number, 10001.
  EXPECT_EQ(values.avatar_url, "http://127.0.0.1:9/g?b=qq&nk=10001&s=100");
  EXPECT_EQ(interaction_lines(values)[0].value, " 2 ");
  EXPECT_EQ(interaction_lines(values)[3].value, " 2015-03-04 12:34:00.000005 ");
}

TEST(SummaryValues, RankingRowsAreNumberedWithAvatars) {
  StateSnapshot snapshot;
  for (int i = 0; i < 10; ++i) {
    // Number and count move in opposite directions: row 1 is 500 with 20 interactions, row 10 is
    // 509 with 20 - 9 = 11.
    snapshot.most_interactive_user.push_back(
        RankingEntry{"友" + std::to_string(i), std::to_string(500 + i), 20 - i});
  }
  const SummaryValues values = summarise(snapshot, endpoints);
  // The first ranking entry gives the bare name; the "@" is added when the interaction line and
  // the ranking row are written.
  EXPECT_EQ(values.top_person, "友0");
  EXPECT_EQ(interaction_lines(values)[4].value, " @友0 ");
  ASSERT_EQ(values.ranking.size(), 10U);
  EXPECT_TRUE((values.ranking.front() ==
               RankingRow{"1.", "http://127.0.0.1:9/g?b=qq&nk=500&s=100", "@友0 交互20次"}));
  EXPECT_TRUE((values.ranking.back() ==
               RankingRow{"10.", "http://127.0.0.1:9/g?b=qq&nk=509&s=100", "@友9 交互11次"}));
}

// One line feed separates the quote from its source, and none follows the source.
TEST(SummaryValues, TheQuoteHasTwoLines) {
  EXPECT_EQ(quote_text(Quote{"故地重游就像是刻舟求剑，但只有那年胜过年年", "互联网"}),
            "一言: 故地重游就像是刻舟求剑，但只有那年胜过年年\n出自: 互联网");
}

}  // namespace
}  // namespace loomhaven
