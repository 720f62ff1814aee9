// Reading the archive back: the records the parser made, and after post-processing the
// lists a harvest of the same feed gives.
#include <gtest/gtest.h>

#include "archive_fixtures.h"
#include "fakeqzone/feed_generator.h"
#include "harvest/feed_text.h"
#include "harvest/post_processing.h"
#include "list_comparison.h"
#include "support/recording_sinks.h"

namespace loomhaven {
namespace {

using testing::ArchiveAt;
using testing::described;
using testing::expect_same_lists;
using testing::feed_item;
using testing::FixedClock;
using testing::ItemSpec;
using testing::test_endpoints;

constexpr int feed_size = 250;
const FixedClock read_at{DateTime{2024, 6, 1, 12, 0, 0}};

// The generated feed's pages, and a page of the odd items the generator never makes.
std::vector<std::vector<FeedItem>> feed_pages() {
  const fakeqzone::FeedGenerator generator{7, "123456789", "小明", "http://127.0.0.1:9"};
  std::vector<std::vector<FeedItem>> pages;
  for (int offset = 0; offset < feed_size; offset += 100) {
    pages.push_back(parse_feed_items(process_old_html(generator.page(offset, 100, feed_size)),
                                     read_at, test_endpoints()));
  }
  ItemSpec no_text;
  no_text.content.reset();
  ItemSpec no_time;
  no_time.time_text.reset();
  ItemSpec relative;
  relative.time_text = "5分钟前";
  relative.comment = "";
  ItemSpec empty;
  empty.uin.reset();
  empty.content = "";
  empty.type = "";
  empty.picture = "";
  pages.push_back({feed_item(no_text), feed_item(no_time), feed_item(relative), feed_item(empty)});
  return pages;
}

TEST(LoadArchive, GivesBackEveryRecordAsTheParserMadeIt) {
  ArchiveAt a;
  std::vector<MessagePtr> parsed;
  std::int64_t offset = 0;
  for (const auto& page : feed_pages()) {
    a.commit(offset, page);
    offset += 100;
    for (const auto& item : page) parsed.push_back(item.message);
  }
  const auto loaded = a.messages();
  EXPECT_EQ(described(loaded), described(parsed));
  // A User per message with an author, as the parser makes them: never shared.
  for (std::size_t i = 1; i < loaded.size(); ++i) {
    if (loaded[i]->user) {
      EXPECT_NE(loaded[i]->user, loaded[i - 1]->user);
    }
  }
}

// How much of each time is known comes back from the span the archive keeps: a date
// alone names its day and no hour, a distance of days names neither, a text that does not
// read names nothing (its time is the moment of reading).
TEST(LoadArchive, KnowsHowMuchOfEachTimeThePrintedTextTold) {
  const struct {
    const char* time_text;
    TimeGrain grain;
  } cases[] = {
      {"2024年5月1日 08:00", TimeGrain::hour},
      {"2023年2月28日", TimeGrain::day},
      {"昨天 23:59", TimeGrain::hour},
      {"今天", TimeGrain::day},
      {"2小时前", TimeGrain::day},
      {"3天前", TimeGrain::rough},
      {"很久以前", TimeGrain::none},
  };
  ArchiveAt a;
  std::vector<FeedItem> page;
  for (const auto& c : cases) {
    ItemSpec spec;
    spec.time_text = c.time_text;
    spec.content = std::string{"时间是"} + c.time_text;
    page.push_back(feed_item(spec));
  }
  a.commit(0, page);
  const auto loaded = a.messages();
  ASSERT_EQ(loaded.size(), std::size(cases));
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    EXPECT_EQ(loaded[i]->time_grain, cases[i].grain) << cases[i].time_text;
    EXPECT_TRUE(loaded[i]->time.has_value()) << cases[i].time_text;
  }
}

TEST(LoadArchive, PostProcessingGivesTheListsOfAHarvestOfTheSameFeed) {
  const auto owner = std::make_shared<User>("123456789", "小明", test_endpoints());
  const auto pages = feed_pages();
  testing::RecordingStatus status;

  SessionState harvested;
  harvested.set_login_user(owner);
  for (const auto& page : pages) {
    for (const auto& item : page) {
      harvested.all_messages.push_back(item.message);
      if (item.message->user) harvested.friends.push_back(item.message->user);
    }
  }
  ArchiveAt a;
  std::int64_t offset = 0;
  for (const auto& page : pages) {
    a.commit(offset, page);
    offset += 100;
  }
  // The records are changed in place by post-processing: load before it runs.
  SessionState loaded;
  loaded.set_login_user(owner);
  a.archive->load_into(loaded, test_endpoints());
  clean_content(harvested, status);
  clean_content(loaded, status);
  ASSERT_GT(harvested.user_says.size(), 10u);
  ASSERT_GT(harvested.leaves.size(), 10u);
  expect_same_lists(harvested, loaded);
  EXPECT_TRUE(status.reports().empty());
}

}  // namespace
}  // namespace loomhaven
