// The owner's post list and guestbook beside the feed's lists everywhere the site counts,
// places and finds: where their entries land and what keeps their anchors, the search's
// data and form, and the index's measure of how complete they are, their counts and their
// year → month table.
#include <gtest/gtest.h>

#include "harvest/list_walk.h"
#include "owner_fixture.h"
#include "parsed_page.h"
#include "site/search_data.h"
#include "site/site_plan.h"
#include "site/site_writer.h"
#include "site_data.h"
#include "site_fixture.h"

namespace loomhaven::site {
namespace {

using testing::ParsedPage;

// The same input is planned twice, without and with the owner's lists, so the checks on the feed
// compare two plans of one fixture.
TEST(OwnerListsPlan, TheirPagesFollowTheFeedsAndTheChartsCountTheFeedAlone) {
  testing::TempDir dir;
  SiteInput input = testing::fixture_input(dir.path());
  const SitePlan feed_only = plan_site(input);
  input.owner = testing::owner_lists();
  const SitePlan plan = plan_site(input);

  // The feed's lists take the first message_list_count indexes and the owner's two come after, at
  // 4 and 5. This is an ASSERT because the next lines index straight into lists and would read
  // past its end if the two were missing.
  ASSERT_EQ(plan.lists.size(), message_list_count + 2);
  EXPECT_EQ(plan.lists[4].slug, "posts");
  EXPECT_EQ(plan.lists[5].short_title, "留言板");
  std::vector<std::string> paths;
  for (const PagePlan& page : plan.pages) paths.push_back(page.path);
  // Pages run list by list, newest month first, with the undated page last. A list with no
  // entries, here the forwards, gets no page, so the posts start at page index 4 and the guestbook
  // at 8.
  EXPECT_EQ(paths, (std::vector<std::string>{
                       "says/2020-05.html", "says/2019-03.html", "leaves/2020-05.html",
                       "others/undated.html", "posts/2024-05.html", "posts/2024-04.html",
                       "posts/2024-03.html", "posts/undated.html", "guestbook/2023-12.html",
                       "guestbook/2023-06.html", "guestbook/undated.html"}));
  // The feed's pages keep their places, and the charts' counts are the feed's.
  EXPECT_EQ(plan.counts, feed_only.counts);
  // places is indexed by list and then by the message's position in it. The page numbers can match
  // between the plans because the owner's pages come after the feed's; placing them earlier would
  // shift these numbers.
  for (std::size_t l = 0; l < message_list_count; ++l) {
    for (std::size_t i = 0; i < plan.places[l].size(); ++i) {
      EXPECT_EQ(plan.places[l][i].page, feed_only.places[l][i].page);
      EXPECT_EQ(plan.places[l][i].anchor, feed_only.places[l][i].anchor);
    }
  }
  // Newest first within a month: g1 (23:59:59) before g4 (23:53:20).
  EXPECT_EQ(plan.pages[8].messages, (std::vector<std::size_t>{0, 1}));
  // The guestbook's months are newest first too, so front() is 2023-12, with the same two entries
  // as page 8.
  EXPECT_EQ(plan.months[5].front().entries, 2U);
}

// A post's anchor is its own id: the link stays when the post is later fetched whole, and
// two posts of the same text each have their own.
TEST(OwnerListsPlan, APostsAnchorFollowsItsIdNotItsText) {
  SiteInput cut;
  cut.owner.posts = {testing::owner_lists().posts->front()};
  cut.owner.posts->front().content = "长长长…";
  SiteInput whole;
  whole.owner.posts = {testing::owner_lists().posts->front()};
  // The copy differs from the first post in tid alone, so an anchor built from text, time or
  // author would come out the same for both and fail the last check.
  sources::Post twin = whole.owner.posts->front();
  twin.tid = "p1-twin";
  whole.owner.posts->push_back(twin);
  const SitePlan before = plan_site(cut);
  const SitePlan after = plan_site(whole);
  EXPECT_EQ(before.places[4][0].anchor, entry_anchor("p1"));
  EXPECT_EQ(after.places[4][0].anchor, before.places[4][0].anchor);
  EXPECT_EQ(after.places[4][1].anchor, entry_anchor("p1-twin"));
}

TEST(OwnerListsSearch, EveryPostAndMessageIsFoundUnderItsListAndLinksToItsArticle) {
  testing::TempDir dir;
  SiteInput input = testing::fixture_input(dir.path());
  input.owner = testing::owner_lists();
  write_site(input, dir.path());
  const nlohmann::json data = testing::read_site_data(
      testing::read_file(dir.path() / "site" / "data" / "search.js"), search_global);
  EXPECT_EQ(data["lists"][4], (nlohmann::json{"posts", "全部说说"}));
  EXPECT_EQ(data["lists"][5], (nlohmann::json{"guestbook", "留言板"}));

  // Each entry of the owner's lists as "{list} {time} {author}：{text}".
  std::vector<std::string> rows;
  // An item is an array read by position: 0 list index, 1 time, 2 index into people, negative for
  // none, 3 text, 4 index into pages, 5 the article's id. A change to that order in the search
  // data has to be made here as well.
  for (const auto& item : data["items"]) {
    if (item[0].get<int>() < static_cast<int>(message_list_count)) continue;
    // The check on this below keeps a negative number from being used as an array index. An entry
    // without an author gets an empty name, as in "5 2023-06-02 07:00:00 ：悄悄话".
    const int person = item[2].get<int>();
    rows.push_back(std::to_string(item[0].get<int>()) + " " + item[1].get<std::string>() + " " +
                   (person < 0 ? "" : data["people"][person][1].get<std::string>()) + "：" +
                   item[3].get<std::string>());
    const std::string page = data["pages"][item[4].get<int>()].get<std::string>();
    const ParsedPage parsed(testing::read_file(dir.path() / "site" / page));
    // Matches are counted instead of stopping at the first, so a page with the same id on two
    // articles fails just like one where the link leads nowhere.
    int found = 0;
    for (const GumboNode* article : parsed.all(GUMBO_TAG_ARTICLE, "msg")) {
      if (ParsedPage::attr(article, "id") == item[5].get<std::string>()) ++found;
    }
    EXPECT_EQ(found, 1) << page << "#" << item[5];
  }
  const std::string hostile = loomhaven::testing::hostile_text;
  // Newest first across the lists, what a post forwards on a line after its text, the
  // entries without a time last.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "4 2024-05-01 08:30:00 Ann：" + input.owner.posts->at(0).content,
                      "4 2024-04-30 08:30:00 Ann：" + testing::script_text,
                      "4 2024-03-02 10:00:00 Ann：仅自己可见的说说\n原文 & <b>粗</b>",
                      "5 2023-12-31 23:59:59 小红 " + hostile + "：留言 " + hostile + "\n第二行",
                      "5 2023-12-31 23:53:20 " + testing::markup_name + "：" + testing::script_text,
                      "5 2023-06-02 07:00:00 ：悄悄话",
                      "4  Ann：",
                      "5  无名：",
                  }));

  // The search form offers both lists.
  const ParsedPage search(testing::read_file(dir.path() / "site" / "search.html"));
  std::vector<std::string> options;
  for (const GumboNode* option : search.all(GUMBO_TAG_OPTION)) {
    if (option->parent == search.all(GUMBO_TAG_SELECT).front()) {
      options.push_back(ParsedPage::attr(option, "value") + ":" + ParsedPage::text(option));
    }
  }
  EXPECT_EQ(options,
            (std::vector<std::string>{":全部", "says:说说", "leaves:留言", "forwards:转发",
                                      "others:其他", "posts:全部说说", "guestbook:留言板"}));
}

// The index's figures of each list there, in the words of the status, the shortfall apart.
TEST(OwnerListsIndex, SaysHowCompleteEachListIsWithTheShortfallSetApart) {
  using sources::SourceFigures;
  // guestbook_walked is separate from the guestbook's figures so that a case can have figures for
  // an absent list. lines holds the full text of the figure items; a shortfall appears inside its
  // line and again in shortfalls.
  struct Case {
    std::string name;
    std::optional<SourceFigures> posts;
    std::optional<SourceFigures> guestbook;
    bool guestbook_walked;
    std::vector<std::string> lines;
    std::vector<std::string> shortfalls;
  };
  // The figures are, in order, entries kept, the server's count, entries deleted upstream,
  // pictures kept and the server's pictures. {4, 6, 0, 9, 12} lacks 6 - 4 = 2 entries and 12 - 9 =
  // 3 pictures. In {5, 4, 1, 0, 0} the deleted entry is taken out of the five, so 4 of 4 are shown
  // and nothing is short. Zero pictures on both sides give no picture line.
  const std::vector<Case> cases{
      {"short of both counts",
       SourceFigures{4, 6, 0, 9, 12},
       SourceFigures{4, 4, 0, 0, 0},
       true,
       {"全部说说：已备份 4 条，服务端共 6 条，缺 2 条",
        "全部说说的图片：已备份 9 张，服务端共 12 张，缺 3 张",
        "留言板：已备份 4 条，服务端共 4 条"},
       {"，缺 2 条", "，缺 3 张"}},
      {"whole, one deleted upstream, the guestbook's count unknown",
       SourceFigures{5, 4, 1, 0, 0},
       SourceFigures{4, std::nullopt, 0, 0, 0},
       true,
       {"全部说说：已备份 4 条，服务端共 4 条，另有 1 条已在服务端删除", "留言板：已备份 4 条"},
       {}},
      {"figures of a list not there",
       SourceFigures{4, 4, 0, 0, 0},
       SourceFigures{1, 9, 0, 0, 0},
       false,
       {"全部说说：已备份 4 条，服务端共 4 条"},
       {}},
      {"lists without figures", std::nullopt, std::nullopt, true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    SiteInput input = testing::fixture_input(dir.path());
    input.owner = testing::owner_lists();
    if (!c.guestbook_walked) input.owner.guestbook.reset();
    input.owner.posts_figures = c.posts;
    input.owner.guestbook_figures = c.guestbook;
    write_site(input, dir.path());
    const ParsedPage index(testing::read_file(dir.path() / "site" / "index.html"));
    std::vector<std::string> lines;
    std::vector<std::string> shortfalls;
    for (const GumboNode* ul : index.all(GUMBO_TAG_UL, "figures")) {
      ParsedPage::for_each_element(ul, [&](const GumboNode* n) {
        if (n->v.element.tag == GUMBO_TAG_LI) lines.push_back(ParsedPage::text(n));
      });
    }
    for (const GumboNode* span : index.all(GUMBO_TAG_SPAN, "short")) {
      shortfalls.push_back(ParsedPage::text(span));
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(shortfalls, c.shortfalls);
    // The checks above do not stop the test, so an empty lines has to be ruled out before lines[0]
    // is read. That first line is the posts' entry count, and it must match the wording of
    // source_figures_text.
    if (c.posts && !lines.empty()) {
      EXPECT_EQ(lines[0], source_figures_text("全部说说", *c.posts));
    }
    const auto ids = index.all_attribute_values("id");
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "completeness") != ids.end(), !c.lines.empty());
  }
}

TEST(OwnerListsIndex, CountsThemBesideTheFeedsListsAndIndexesTheirMonthsInATableOfTheirOwn) {
  testing::TempDir dir;
  SiteInput input = testing::fixture_input(dir.path());
  input.owner = testing::owner_lists();
  write_site(input, dir.path());
  const ParsedPage index(testing::read_file(dir.path() / "site" / "index.html"));

  std::vector<std::string> stats;
  for (const GumboNode* ul : index.all(GUMBO_TAG_UL, "stats")) {
    ParsedPage::for_each_element(ul, [&](const GumboNode* n) {
      if (n->v.element.tag == GUMBO_TAG_A) {
        stats.push_back(ParsedPage::attr(n, "href") + " " + ParsedPage::text(n));
      }
    });
  }
  // A list's link shows its count, then its title, and leads to its newest page: says has 3
  // entries and opens at 2020-05. A list without dated entries opens at its undated page, and an
  // empty one points to #lists, having no page.
  EXPECT_EQ(stats, (std::vector<std::string>{
                       "says/2020-05.html 3说说", "leaves/2020-05.html 1留言", "#lists 0转发",
                       "others/undated.html 1其他", "posts/2024-05.html 4全部说说",
                       "guestbook/2023-12.html 4留言板", "people.html 2人物"}));

  // The feed's table is as it was; the owner's lists have their own, with its own ids.
  std::map<std::string, std::vector<std::string>> rows;
  for (const char* table : {"lists", "o-lists"}) {
    for (const GumboNode* section : index.all(GUMBO_TAG_SECTION)) {
      if (ParsedPage::attr(section, "id") != table) continue;
      ParsedPage::for_each_element(section, [&](const GumboNode* n) {
        // Month rows are the table rows with an id. The year headings are picked up in the same
        // walk, so rows keeps the page's order and a month under the wrong year shows up.
        if (n->v.element.tag == GUMBO_TAG_TR && ParsedPage::has_attr(n, "id")) {
          rows[table].push_back(ParsedPage::attr(n, "id") + ":" + ParsedPage::text(n));
        }
        if (n->v.element.tag == GUMBO_TAG_H3) rows[table].push_back(ParsedPage::text(n));
      });
    }
  }
  // In a month's row the columns follow the order of the lists and a dot means zero: "5月21··" is
  // May with 2 says, 1 leaves and nothing in the other two, which the 2020 heading adds up to 3.
  EXPECT_EQ(rows["lists"],
            (std::vector<std::string>{"2020年3 条", "ym-2020-05:5月21··", "2019年1 条",
                                      "ym-2019-03:3月1···", "无时间1 条"}));
  EXPECT_EQ(rows["o-lists"],
            (std::vector<std::string>{"2024年3 条", "o-ym-2024-05:5月1·", "o-ym-2024-04:4月1·",
                                      "o-ym-2024-03:3月1·", "2023年3 条", "o-ym-2023-12:12月·2",
                                      "o-ym-2023-06:6月·1", "无时间2 条"}));
  const auto ids = index.all_attribute_values("id");
  // Both tables sit in one page, where ids have to be unique for links to reach the right place,
  // hence the o- prefix on the owner's.
  for (const char* id : {"o-y2024", "o-y2023", "o-undated", "y2020", "undated"}) {
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  }
}

}  // namespace
}  // namespace loomhaven::site
