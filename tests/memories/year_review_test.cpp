/*
 * Checks a year's review piece by piece against one hand-written account: the counts beside those
 * of the year before, the months, the grid of weekdays and hours, the people, the chosen posts and
 * the pictures. Smaller lists cover a year with one post, one with messages alone and lists that
 * allow no review. Items go through the fixture first and the review points into them, so the
 * ItemsFrom has to stay alive while a review is read.
 */
#include "memories/year_review.h"

#include <gtest/gtest.h>

#include "memory_fixture.h"

namespace loomhaven::memories {
namespace {

using testing::ItemsFrom;
using testing::Spec;
using testing::texts_of;

constexpr const char* owner = "10000";

// Takes the place of a look at the disk; "not-held" does not start with "held" and so counts as
// missing.
bool held_when_named_so(const MemoryItem& item) { return item.picture.starts_with("held"); }

// 2023: three posts known to the day (one to the day alone) and one that is not; twelve
// guestbook messages from six people, the owner and nobody; 2022: two forwards.
const std::vector<Spec>& account() {
  // Each kind runs newest first, as in a feed; the order settles ties such as the two posts of
  // 2023-01-01 08:10.
  static const std::vector<Spec> items = {
      {"2023-12-31 23:30", "年末", 0, owner, "held-3"},
      {"2023-06-01 10:00", "大约六月", 0, owner, "held-rough", TimeGrain::rough},
      {"2023-03-05", "三月里最长的一条说说", 0, owner, "not-held"},
      {"2023-01-01 08:10", "元旦第一条", 0, owner, "held-1"},
      {"2023-01-01 08:10", "同一分钟的另一条", 0, owner},
      {"2023-11-11 11:00", "留言a", 1, "20002"},
      {"2023-11-10 11:00", "留言b", 1, "20001"},
      {"2023-10-10 21:00", "留言c", 1, "20002"},
      {"2023-10-09 21:00", "留言d", 1, "20001"},
      {"2023-09-09", "留言e", 1, "20001"},
      {"2023-09-08", "留言f", 1, "20002"},
      {"2023-08-08 08:00", "留言g", 1, "20003"},
      {"2023-08-07 08:00", "留言h", 1, "20003"},
      {"2023-07-07 07:00", "留言i", 1, "20006"},
      {"2023-07-06 07:00", "留言j", 1, "20005"},
      {"2023-07-05 07:00", "留言k", 1, "20004"},
      {"2023-07-04 07:00", "主人自己的留言", 1, owner},
      {"2023-07-03 07:00", "没有作者", 1, ""},
      {"2022-05-01 12:00", "去年转发", 2, "20001", "held-2022"},
      {"2022-04-01", "去年转发二", 2, owner},
  };
  return items;
}

TEST(YearReview, CountsTheYearAgainstTheYearBefore) {
  const ItemsFrom from(account());
  const auto review = year_review(from.items, 2023, owner, held_when_named_so);
  ASSERT_TRUE(review);
  EXPECT_EQ(review->year, 2023);
  // Five posts are listed, but the rough one has no sure date, which leaves 4.
  EXPECT_EQ(review->counts, (KindCounts{4, 13, 0}));
  EXPECT_EQ(review->previous, (KindCounts{0, 0, 2}));
  EXPECT_EQ(review->total(), 17u);
  EXPECT_EQ(review->previous_total(), 2u);

  std::array<KindCounts, 12> months{};
  // Subscript 0 is January, and each entry reads posts, messages, forwards. July's 5 include the
  // owner's own message and the one without an author.
  months[0] = {2, 0, 0};
  months[2] = {1, 0, 0};
  months[6] = {0, 5, 0};
  months[7] = {0, 2, 0};
  months[8] = {0, 2, 0};
  months[9] = {0, 2, 0};
  months[10] = {0, 2, 0};
  months[11] = {1, 0, 0};
  EXPECT_EQ(review->months, months);
}

TEST(YearReview, TheWeekGridHoldsOnlyItemsKnownToTheHour) {
  const ItemsFrom from(account());
  const auto review = year_review(from.items, 2023, owner, held_when_named_so);
  ASSERT_TRUE(review);
  // The posts of 2023-01-01 (a Sunday) at 08:10 and of 2023-12-31 (a Sunday) at 23:30.
  EXPECT_EQ(review->week_hours[6][8], 2u);
  EXPECT_EQ(review->week_hours[6][23], 1u);
  // 2023-07-03..07 at 07:00: Monday to Friday.
  for (std::size_t day = 0; day < 5; ++day) EXPECT_EQ(review->week_hours[day][7], 1u) << day;
  // A date alone is not midnight: 2023-03-05 and the two of September are counted apart.
  EXPECT_EQ(review->without_hour, 3u);
  std::size_t in_grid = 0;
  for (const auto& day : review->week_hours) {
    for (const std::size_t n : day) in_grid += n;
  }
  // 14 items in the grid and 3 without an hour make up the 17 counted, so none is lost or taken
  // twice.
  EXPECT_EQ(in_grid + review->without_hour, review->total());
  // 2023-03-05 is a Sunday known to the day alone, so it would show up here if it were read as
  // midnight.
  EXPECT_EQ(review->week_hours[6][0], 0u);
}

TEST(YearReview, NamesTheFivePeopleMetMostButNeverTheOwner) {
  const ItemsFrom from(account());
  const auto review = year_review(from.items, 2023, owner, held_when_named_so);
  ASSERT_TRUE(review);
  // 20001 and 20002 both have three messages, and the lower number comes first although 20002
  // wrote the latest. Of 20004, 20005 and 20006 with one each, the limit of five cuts off the
  // highest.
  EXPECT_EQ(review->people, (std::vector<PersonCount>{{"20001", "名20001", 3},
                                                      {"20002", "名20002", 3},
                                                      {"20003", "名20003", 2},
                                                      {"20004", "名20004", 1},
                                                      {"20005", "名20005", 1}}));
}

TEST(YearReview, PicksTheFirstLastAndLongestPostAndThePicturesOnDisk) {
  const ItemsFrom from(account());
  const auto review = year_review(from.items, 2023, owner, held_when_named_so);
  ASSERT_TRUE(review);
  ASSERT_TRUE(review->first_post && review->last_post && review->longest_post);
  // Of two posts in the same minute, the one further down the feed came first.
  EXPECT_EQ(review->first_post->text, "同一分钟的另一条");
  EXPECT_EQ(review->last_post->text, "年末");
  EXPECT_EQ(review->longest_post->text, "三月里最长的一条说说");
  // Oldest first; the rough item's picture and the one not on disk are left out.
  EXPECT_EQ(texts_of(review->pictures), (std::vector<std::string>{"元旦第一条", "年末"}));
}

TEST(YearReview, ShowsEachHighlightedPostOnceUnderWhatItIs) {
  // Gives each highlight as title:text. The texts are copied, because the items end with the
  // lambda; the specs need an item dated in 2019, or there is no review to dereference.
  const auto titles = [](const std::vector<Spec>& specs) {
    const ItemsFrom from(specs);
    const auto review = year_review(from.items, 2019, owner, {});
    std::vector<std::string> shown;
    for (const PostHighlight& post : post_highlights(*review)) {
      shown.push_back(post.title + ":" + std::string{post.item->text});
    }
    return shown;
  };
  // One post is first, last and longest at once and gets a title of its own.
  EXPECT_EQ(titles({{"2019-05-05 21:15", "唯一"}}),
            (std::vector<std::string>{"这一年唯一的一条说说:唯一"}));
  // Two roles that fall on one post share a single line, so two posts give two lines.
  EXPECT_EQ(titles({{"2019-12-05 21:15", "后"}, {"2019-05-05 21:15", "前面较长"}}),
            (std::vector<std::string>{"第一条 · 最长的一条:前面较长", "最后一条:后"}));
  EXPECT_EQ(titles({{"2019-12-05 21:15", "后面较长"}, {"2019-05-05 21:15", "前"}}),
            (std::vector<std::string>{"第一条:前", "最后一条 · 最长的一条:后面较长"}));
  EXPECT_EQ(
      titles({{"2019-12-05 21:15", "后"}, {"2019-06-05", "中间最长的"}, {"2019-05-05", "前"}}),
      (std::vector<std::string>{"第一条:前", "最后一条:后", "最长的一条:中间最长的"}));
  EXPECT_TRUE(titles({{"2019-05-05 21:15", "留言", 1, "20001"}}).empty());
}

TEST(YearReview, AYearWithOnePostMakesAWholeReview) {
  const ItemsFrom from({{"2019-05-05 21:15", "唯一的一条", 0, owner}});
  EXPECT_EQ(review_years(from.items), (std::vector<int>{2019}));
  const auto review = year_review(from.items, 2019, owner, held_when_named_so);
  ASSERT_TRUE(review);
  EXPECT_EQ(review->counts, (KindCounts{1, 0, 0}));
  EXPECT_EQ(review->previous_total(), 0u);
  EXPECT_EQ(review->months[4], (KindCounts{1, 0, 0}));
  EXPECT_EQ(review->week_hours[6][21], 1u);  // a Sunday
  EXPECT_TRUE(review->people.empty());
  ASSERT_TRUE(review->first_post);
  // Compares addresses: all three roles point at the same item.
  EXPECT_EQ(review->first_post, review->last_post);
  EXPECT_EQ(review->first_post, review->longest_post);
  EXPECT_TRUE(review->pictures.empty());
  // A year without items gives no review at all, not one full of zeros.
  EXPECT_FALSE(year_review(from.items, 2018, owner, held_when_named_so));
}

TEST(YearReview, AYearOfMessagesAloneHasNoPostToShow) {
  const ItemsFrom from({{"2019-05-05 21:15", "留言", 1, "20001"}});
  const auto review = year_review(from.items, 2019, owner, {});
  ASSERT_TRUE(review);
  EXPECT_EQ(review->first_post, nullptr);
  EXPECT_EQ(review->longest_post, nullptr);
  EXPECT_EQ(review->people.size(), 1u);
}

TEST(YearReview, SaysWhyNoReviewCanBeMade) {
  const ItemsFrom nothing({});
  EXPECT_EQ(no_review_reason(nothing.items), "备份里还没有说说、留言或转发，无法生成年度回顾");
  const ItemsFrom undated({{"2023-06-01 10:00", "三天前", 0, owner, "", TimeGrain::rough},
                           {"2023-06-01 10:00", "很久以前", 1, owner, "", TimeGrain::none}});
  // Items exist, but neither grain is known to the day, so the reason differs from that of an
  // empty archive.
  EXPECT_EQ(no_review_reason(undated.items), "没有日期已知的消息，无法生成年度回顾");
  EXPECT_TRUE(review_years(undated.items).empty());
  EXPECT_FALSE(year_review(undated.items, 2023, owner, {}));
  EXPECT_EQ(undated.items.undated, (KindCounts{1, 1, 0}));
  const ItemsFrom dated(account());
  EXPECT_FALSE(no_review_reason(dated.items));
  // 2022 holds forwards alone and still counts as a year; the list runs oldest first.
  EXPECT_EQ(review_years(dated.items), (std::vector<int>{2022, 2023}));
}

TEST(YearReview, WeekdaysCountFromMonday) {
  const struct {
    DateTime day;
    int weekday;
  } cases[] = {{{1970, 1, 1}, 3},  {{1969, 12, 31}, 2}, {{2024, 1, 1}, 0},
               {{2000, 2, 29}, 1}, {{2023, 1, 1}, 6},   {{2024, 12, 29}, 6}};
  // 1969-12-31 lies before the start of 1970 and tests a negative day count: one day before a
  // Thursday (3) must give 2, not a negative number.
  for (const auto& c : cases) EXPECT_EQ(weekday_of(c.day), c.weekday) << c.day.to_text();
}

}  // namespace
}  // namespace loomhaven::memories
