/*
 * Checks how messages are laid out into pages before any HTML exists: plan_site groups each list
 * by month, sorts and splits the months, and gives each message a page and an anchor. Pages hold
 * positions into the input's lists rather than messages, and places leads the other way, from list
 * and position to page and anchor. The tests build small inputs in memory; only the first uses the
 * shared fixture and a folder.
 */
#include <gtest/gtest.h>

#include "site/site_plan.h"
#include "site_fixture.h"

namespace loomhaven::site {
namespace {

using testing::message;

// The minutes count back from 23:59 on the 28th, a day every month has. The largest case, 1200
// messages, ends at 04:00 the same day, so none slips into another day or month.
std::vector<SiteMessage> month_of(int year, int month, std::size_t n) {
  std::vector<SiteMessage> list;
  for (std::size_t i = 0; i < n; ++i) {
    // Newest first within the month, one minute apart.
    list.push_back(message(
        DateTime::make(year, month, 28, 23, 59)->plus_seconds(-60 * static_cast<long long>(i)), "1",
        "A", "text " + std::to_string(i)));
  }
  return list;
}

TEST(SitePlan, MonthsNewestFirstUndatedLastAndCountsPerList) {
  testing::TempDir dir;
  const SiteInput input = testing::fixture_input(dir.path());
  const SitePlan plan = plan_site(input);

  std::vector<std::string> paths;
  for (const PagePlan& page : plan.pages) paths.push_back(page.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"says/2020-05.html", "says/2019-03.html",
                                             "leaves/2020-05.html", "others/undated.html"}));
  // May 2020, March 2019 and the undated key, which is a default MonthKey.
  ASSERT_EQ(plan.counts.size(), 3U);
  EXPECT_EQ(plan.counts.at(MonthKey{2020, 5}).per_list,
            (std::array<std::size_t, message_list_count>{2, 1, 0, 0}));
  EXPECT_EQ(plan.counts.at(MonthKey{2019, 3}).total(), 1U);
  EXPECT_EQ(plan.counts.at(MonthKey{}).per_list[message_list_position(*find_result_list("Other"))],
            1U);
  // Each message knows its page.
  EXPECT_EQ(plan.places[0][2].page, 1U);
  // The first index is the list, the second the message's position in it. List 3's only message is
  // on page 3, the undated one.
  EXPECT_EQ(plan.places[3][0].page, 3U);
}

TEST(SitePlan, MonthsBeyondFiveHundredSplitIntoPartsNewestFirst) {
  struct Case {
    std::size_t messages;
    std::vector<std::string> paths;
    std::vector<std::size_t> sizes;
  };
  const std::vector<Case> cases{
      {500, {"says/2019-03.html"}, {500}},
      {501, {"says/2019-03.html", "says/2019-03-p2.html"}, {500, 1}},
      {1200,
       {"says/2019-03.html", "says/2019-03-p2.html", "says/2019-03-p3.html"},
       {500, 500, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.messages);
    SiteInput input;
    input.lists[0] = month_of(2019, 3, c.messages);
    const SitePlan plan = plan_site(input);
    std::vector<std::string> paths;
    std::vector<std::size_t> sizes;
    for (const PagePlan& page : plan.pages) {
      paths.push_back(page.path);
      sizes.push_back(page.messages.size());
      // Every part carries the total, so with 1200 messages all three pages say 3.
      EXPECT_EQ(page.parts, c.paths.size());
    }
    EXPECT_EQ(paths, c.paths);
    EXPECT_EQ(sizes, c.sizes);
    EXPECT_EQ(plan.pages.front().messages.front(), 0U);  // the newest opens part 1
    // Order runs on across the parts: for 1200 messages the last entry of part 3 is position 1199.
    EXPECT_EQ(plan.pages.back().messages.back(), c.messages - 1);
  }
}

TEST(SitePlan, AMonthIsNewestFirstEvenWhenTheListIsNot) {
  SiteInput input;
  auto& says = input.lists[0];
  says.push_back(message(DateTime{2019, 3, 1, 0, 0, 0, 0}, "1", "A", "early"));
  says.push_back(message(DateTime{2019, 4, 1, 0, 0, 0, 0}, "1", "A", "april"));
  says.push_back(message(DateTime{2019, 3, 20, 0, 0, 0, 0}, "1", "A", "late"));
  const SitePlan plan = plan_site(input);
  ASSERT_EQ(plan.pages.size(), 2U);
  EXPECT_EQ(plan.pages[0].path, "says/2019-04.html");
  // Positions refer to the list as given: 2 is the 20th of March and 0 the 1st.
  EXPECT_EQ(plan.pages[1].messages, (std::vector<std::size_t>{2, 0}));
}

TEST(SitePlan, AnchorsFollowTheTextNotThePositionOrTime) {
  SiteInput first;
  first.lists[0] = {message(DateTime{2019, 3, 1, 0, 0, 0, 0}, "1", "A", "same text")};
  SiteInput later;
  later.lists[0] = {message(DateTime{2019, 3, 9, 0, 0, 0, 0}, "1", "A", "newer"),
                    message(DateTime{2019, 3, 1, 0, 0, 1, 0}, "1", "A", "same text")};
  const std::string anchor = plan_site(first).places[0][0].anchor;
  // The same text has moved from position 0 to 1 and is one second later, yet keeps its anchor, so
  // links to it survive newer messages.
  EXPECT_EQ(plan_site(later).places[0][1].anchor, anchor);
  EXPECT_EQ(anchor.size(), 17U);
  EXPECT_EQ(anchor.front(), 'm');
  EXPECT_NE(plan_site(later).places[0][0].anchor, anchor);
}

TEST(SitePlan, ARepeatedTextGetsADistinctAnchorWithinItsPage) {
  SiteInput input;
  input.lists[0] = {message(DateTime{2019, 3, 2, 0, 0, 0, 0}, "1", "A", "twice"),
                    message(DateTime{2019, 3, 1, 0, 0, 0, 0}, "1", "A", "twice")};
  const SitePlan plan = plan_site(input);
  // The newer message comes first on the page and keeps the plain anchor; the older one takes the
  // suffix.
  EXPECT_EQ(plan.places[0][1].anchor, plan.places[0][0].anchor + "-2");
}

}  // namespace
}  // namespace loomhaven::site
