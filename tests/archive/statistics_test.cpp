/*
 * Checks the figures drawn from an archive: items stored, messages in the result lists, months,
 * dates, the last run and the ranges still open. Pages, runs and walks are written first, and
 * archive_statistics then reads the archive as a whole. posts_per_year works on monthly counts and
 * is tested without an archive.
 */
#include <gtest/gtest.h>

#include "archive/archive_statistics.h"
#include "archive_fixtures.h"

namespace loomhaven {
namespace {

using testing::ArchiveAt;
using testing::feed_item;
using testing::ItemSpec;
using testing::test_endpoints;

FeedItem item(const char* time_text, const char* content) {
  ItemSpec spec;
  spec.time_text = time_text;
  spec.content = content;
  return feed_item(spec);
}

TEST(ArchiveStatistics, CountsTheListsAsTheUserSeesThem) {
  ArchiveAt a;
  a.archive->set_account("12345", "小明");
  const std::vector<FeedItem> page = {
      item("2024年5月3日 08:00", "小明 ：五月的说说"),
      item("2024年5月2日 08:00", "小红 在 小明 的空间留言：你好"),
      item("2024年4月9日 08:00", "转发 小刚 的说说"),
      item("2024年4月8日 08:00", "别人的动态"),
      item("2023年12月31日 23:59", "小明 ：去年的说说"),
      item("2023年12月30日 08:00", "小明 ：去年的说说"),  // the same text: one message
      item("2023年12月1日 08:00", ""),                    // no text: dropped
  };
  a.commit(0, page);
  a.archive->end_run(a.run, HarvestOutcome::complete, DateTime{2024, 5, 20, 12, 5, 0});
  a.archive->finish_walk(a.walk, a.run, WalkState::complete);
  // The first walk is finished and this one is not, so the archive has a complete walk and an open
  // range at once.
  a.next_walk(WalkKind::update);
  a.archive->end_run(a.run, HarvestOutcome::stopped, DateTime{2024, 5, 21, 12, 30, 0});

  const ArchiveStatistics stats = archive_statistics(*a.archive, test_endpoints());
  ASSERT_TRUE(stats.account);
  EXPECT_EQ(stats.account->nickname, "小明");
  // The repeat and the empty item are stored too, but the seven items make five messages. The
  // friends' 1 below counts a person, so the total is 2 + 1 + 1 + 1 = 5 without it.
  EXPECT_EQ(stats.stored_items, 7);
  // All 7 items share one author.
  // In the table's order: 说说, 留言, 好友, 转发, 其他; then every message.
  EXPECT_EQ(stats.lists, (ListCounts{{2, 1, 1, 1, 1}, 5}));
  EXPECT_EQ(stats.newest, DateTime::make(2024, 5, 3, 8, 0));
  // The kept record of a repeated text is the last one met.
  EXPECT_EQ(stats.oldest, DateTime::make(2023, 12, 30, 8, 0));
  // Months run oldest first, and those without messages are left out, as January to March 2024
  // are. December counts the repeated post once and the empty item not at all. The four last
  // numbers are posts, guestbook, forwards and the rest.
  EXPECT_EQ(stats.months, (std::vector<MonthCounts>{{2023, 12, 1, {1, 0, 0, 0}},
                                                    {2024, 4, 2, {0, 0, 1, 1}},
                                                    {2024, 5, 2, {1, 1, 0, 0}}}));
  ASSERT_TRUE(stats.last_run);
  EXPECT_EQ(stats.last_run->kind, HarvestMode::update);
  EXPECT_EQ(stats.last_run->outcome, HarvestOutcome::stopped);
  EXPECT_TRUE(stats.has_complete_walk);
  // The second walk has fetched no page, so its range starts at offset 0; it reaches to the time
  // of the newest message stored.
  ASSERT_EQ(stats.open_ranges.size(), 1u);
  EXPECT_EQ(stats.open_ranges[0].kind, WalkKind::update);
  EXPECT_EQ(stats.open_ranges[0].from_offset, 0);
  EXPECT_EQ(stats.open_ranges[0].until, DateTime::make(2024, 5, 3, 8, 0));
  EXPECT_EQ(stats.open_ranges[0].started, (DateTime{2024, 5, 21, 12, 0, 0}));
}

// ArchiveAt begins a run and a walk by itself, so even without messages there is a last run, still
// without an outcome, and one open range.
TEST(ArchiveStatistics, AnEmptyArchiveHasNoFigures) {
  ArchiveAt a;
  const ArchiveStatistics stats = archive_statistics(*a.archive, test_endpoints());
  EXPECT_FALSE(stats.account);
  EXPECT_EQ(stats.stored_items, 0);
  EXPECT_EQ(stats.lists, ListCounts{});
  EXPECT_FALSE(stats.newest);
  EXPECT_TRUE(stats.months.empty());
  EXPECT_FALSE(stats.has_complete_walk);
  // The first walk is open and has not fetched a page yet.
  ASSERT_EQ(stats.open_ranges.size(), 1u);
  EXPECT_EQ(stats.open_ranges[0].kind, WalkKind::full);
  ASSERT_TRUE(stats.last_run);
  EXPECT_FALSE(stats.last_run->outcome);
}

// Years run from the first to the last that has a post, with zeros between: 2020 and 2021 appear,
// while 2018 and 2023, with guestbook entries alone, do not. December goes to slot 11, and 2019
// adds up to 2 + 3 = 5.
TEST(ArchiveStatistics, PostsPerYearCountOnlyPostsAndShowTheGapYears) {
  const auto month = [](int year, int m, std::size_t posts, std::size_t leaves) {
    // Positions are looked up by list, so the test does not depend on the order of the lists.
    MonthCounts counts{year, m, posts + leaves, {}};
    counts.per_list[message_list_position(own_posts())] = posts;
    counts.per_list[message_list_position(*find_result_list("Leave"))] = leaves;
    return counts;
  };
  const std::vector<YearPosts> years = posts_per_year({
      month(2018, 12, 0, 4),  // guestbook only: no year of posts starts here
      month(2019, 1, 2, 1),
      month(2019, 12, 3, 0),
      month(2022, 6, 5, 0),
      month(2023, 2, 0, 7),
  });
  std::array<std::size_t, 12> y2019{};
  y2019[0] = 2;
  y2019[11] = 3;
  std::array<std::size_t, 12> y2022{};
  y2022[5] = 5;
  EXPECT_EQ(years, (std::vector<YearPosts>{
                       {2019, 5, y2019}, {2020, 0, {}}, {2021, 0, {}}, {2022, 5, y2022}}));
  // Without a single post the result is empty, not one year of zeros.
  EXPECT_TRUE(posts_per_year({month(2020, 3, 0, 9)}).empty());
}

}  // namespace
}  // namespace loomhaven
