// The owner's history on the site: 那年今日, the year pages and the charts count each post and
// guestbook message once, those that never reached the feed among them, and lead to each on
// its page (a post of the post list on the post list's page), while the feed's own pages
// still show the feed.
#include <gtest/gtest.h>

#include "parsed_page.h"
#include "site/lists_to_site.h"
#include "site/memory_data.h"
#include "site/site_plan.h"
#include "site/site_writer.h"
#include "site_data.h"
#include "site_fixture.h"
#include "sources/service_time.h"

namespace loomhaven::site {
namespace {

using loomhaven::testing::a_message;
using loomhaven::testing::make_user;

std::int64_t unix_at(const char* when) {
  return sources::unix_seconds_of_service_text(when).value();
}

class OwnerHistoryOnTheSite : public ::testing::Test {
 protected:
  void SetUp() override {
    const UserPtr ann = make_user("12345", "Ann");
    const UserPtr visitor = make_user("20002", "访客");
    feed_.now_login_user = ann;
    feed_.save_path = dir_.str();
    // The feed shows one of the two posts and one of the two guestbook messages.
    feed_.user_says = {a_message()
                           .by(ann)
                           .at(DateTime{2023, 5, 1, 8, 30, 0}, TimeGrain::hour)
                           .saying("五月的说说"),
                       a_message()
                           .by(ann)
                           .at(DateTime{2022, 5, 1, 9, 0, 0}, TimeGrain::hour)
                           .saying("只在动态里")};
    feed_.leaves = {a_message()
                        .by(visitor)
                        .at(DateTime{2022, 5, 1, 10, 0, 0}, TimeGrain::hour)
                        .saying("访客 在  的空间留言：你好")};
    feed_.all_messages = {feed_.user_says[0], feed_.user_says[1], feed_.leaves[0]};
    feed_.friends = {ann, visitor};

    sources::Post shown;
    shown.tid = "p-shown";
    shown.uin = "12345";
    shown.name = "Ann";
    shown.created = unix_at("2023-05-01 08:30:15");
    shown.content = "五月的说说";
    sources::Post unseen = shown;
    unseen.tid = "p-unseen";
    unseen.created = unix_at("2021-05-01 07:00:00");
    unseen.content = "从没进过动态";
    owner_.posts = {shown, unseen};
    owner_.guestbook = {
        {"g-shown", "20002", "访客", unix_at("2022-05-01 10:00:20"), "你好", false, {}},
        {"g-unseen", "20003", "旧友", unix_at("2020-05-01 12:00:00"), "新年好", false, {}}};

    input_ = site_input_from(feed_, owner_);
    write_site(input_, dir_.path());
  }

  std::string site_file(const std::string& relative) const {
    return testing::read_file(dir_.path() / "site" / relative);
  }

  testing::TempDir dir_;
  StateSnapshot feed_;
  sources::SourceLists owner_;
  SiteInput input_;
};

TEST_F(OwnerHistoryOnTheSite, OnThisDayHoldsEachPostAndMessageOnceAndLeadsToItsPage) {
  const auto data = testing::read_site_data(site_file("data/memories.js"), memories_global);
  std::vector<std::string> shown;
  for (const auto& item : data["days"]["05-01"]) {
    shown.push_back(std::to_string(item[0].get<int>()) + " " +
                    data["kinds"][item[1].get<int>()][0].get<std::string>() + " " +
                    item[3].get<std::string>() + " → " + item[5].get<std::string>());
  }
  const std::string says_page = "says/2022-05.html#" + message_anchor(input_.lists[0][1]);
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "2023 说说 五月的说说 → posts/2023-05.html#" + entry_anchor("p-shown"),
                       "2022 留言 你好 → guestbook/2022-05.html#" + entry_anchor("g-shown"),
                       "2022 说说 只在动态里 → " + says_page,
                       "2021 说说 从没进过动态 → posts/2021-05.html#" + entry_anchor("p-unseen"),
                       "2020 留言 新年好 → guestbook/2020-05.html#" + entry_anchor("g-unseen")}));
}

TEST_F(OwnerHistoryOnTheSite, TheYearPagesAndChartsCountThemOnceAndTheFeedsPagesShowTheFeed) {
  const SitePlan plan = plan_site(input_);
  const auto counted = [&plan](int year, int month) {
    const MonthCounts& c = plan.counts.at(MonthKey{year, month});
    return std::vector<std::size_t>{c.per_list[0], c.per_list[1]};
  };
  EXPECT_EQ(counted(2023, 5), (std::vector<std::size_t>{1, 0}));
  EXPECT_EQ(counted(2022, 5), (std::vector<std::size_t>{1, 1}));
  EXPECT_EQ(counted(2021, 5), (std::vector<std::size_t>{1, 0}));
  EXPECT_EQ(counted(2020, 5), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(plan.counts.size(), 4U);

  // A year that only the owner's lists know has its review; each year counts a post once.
  for (const auto& [year, says, leaves] :
       std::vector<std::tuple<std::string, std::string, std::string>>{
           {"2023", "1", "0"}, {"2022", "1", "1"}, {"2021", "1", "0"}, {"2020", "0", "1"}}) {
    SCOPED_TRACE(year);
    const std::string page = site_file("years/" + year + ".html");
    EXPECT_NE(page.find("<li><b>" + says + "</b><span>说说</span>"), std::string::npos);
    EXPECT_NE(page.find("<li><b>" + leaves + "</b><span>留言</span>"), std::string::npos);
  }
  // The feed's month pages are the feed's.
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "site" / "says" / "2023-05.html"));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "site" / "says" / "2021-05.html"));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "site" / "leaves" / "2020-05.html"));
}

// A month that only the owner's lists have leads from the calendar to their table's row;
// every other link of the index leads to an id of it too.
TEST_F(OwnerHistoryOnTheSite, TheCalendarLeadsAMonthOnlyTheOwnersListsHaveToTheirTable) {
  const testing::ParsedPage index(site_file("index.html"));
  const auto ids = index.all_attribute_values("id");
  std::vector<std::string> calendar;
  for (const std::string& href : index.all_attribute_values("href")) {
    if (href.front() != '#') continue;
    EXPECT_NE(std::find(ids.begin(), ids.end(), href.substr(1)), ids.end()) << href;
    if (href.find("ym-") != std::string::npos) calendar.push_back(href);
  }
  EXPECT_EQ(calendar, (std::vector<std::string>{"#ym-2023-05", "#ym-2022-05", "#o-ym-2021-05",
                                                "#o-ym-2020-05"}));
}

}  // namespace
}  // namespace loomhaven::site
