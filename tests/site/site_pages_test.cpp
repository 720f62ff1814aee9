/*
 * Generates the fixture's site afresh for each test and checks the HTML that landed on disk by
 * parsing it, so the assertions see what a browser would see rather than raw strings. The
 * SitePages fixture makes the input for a temporary folder, writes the site below it and keeps the
 * write report; page() then parses one written file by its path inside the site. The tests read
 * that tree for links, anchors, escaped text and counts. The expected numbers come from the
 * fixture's few messages, so changing those changes figures in several tests.
 */
#include <gtest/gtest.h>

#include <set>

#include "parsed_page.h"
#include "site/people_page.h"
#include "site/site_html.h"
#include "site/site_writer.h"
#include "site_fixture.h"

namespace loomhaven::site {
namespace {

using testing::ParsedPage;

class SitePages : public ::testing::Test {
 protected:
  // Input and site share one folder, because the pages link up out of site/ to the images and
  // avatars that lie beside it.
  void SetUp() override {
    input_ = testing::fixture_input(dir_.path());
    report_ = write_site(input_, dir_.path());
  }
  std::filesystem::path site() const { return dir_.path() / "site"; }
  ParsedPage page(const std::string& relative) const {
    return ParsedPage(testing::read_file(site() / relative));
  }
  // Directory iteration has no fixed order, so callers may rely on the number of pages and on each
  // path, not on their sequence. The paths are relative to the site, the form page() takes.
  std::vector<std::string> html_pages() const {
    std::vector<std::string> pages;
    for (const auto& e : std::filesystem::recursive_directory_iterator(site())) {
      if (e.path().extension() == ".html") {
        pages.push_back(std::filesystem::relative(e.path(), site()).string());
      }
    }
    return pages;
  }

  // Declared first and so destroyed last, after the input and the report made from this folder.
  testing::TempDir dir_;
  SiteInput input_;
  SiteWriteReport report_;
};

TEST_F(SitePages, EveryFileIsWrittenOnce) {
  const std::set<std::string> written(report_.written.begin(), report_.written.end());
  EXPECT_EQ(written, (std::set<std::string>{
                         "assets/site.css", "assets/site.js", "says/2020-05.html",
                         "says/2019-03.html", "leaves/2020-05.html", "others/undated.html",
                         "people.html", "search.html", "data/search.js", "data/memories.js",
                         "years/2019.html", "years/2020.html", "index.html"}));
  // The set above would hide a file reported twice; equal sizes rule that out.
  EXPECT_EQ(report_.written.size(), written.size());
  // Coming last, the index is written after every page it links to.
  EXPECT_EQ(report_.written.back(), "index.html");
}

// What a browser may load or follow from any page: only files of the site and the
// account's folder that exist, never an address elsewhere; no inline script or handler.
TEST_F(SitePages, EveryPageLoadsOnlyLocalFilesThatExistUnderItsPolicy) {
  const auto pages = html_pages();
  // Thirteen files are written; without the two assets and the two data scripts, nine are HTML.
  // The exact number also keeps the loop below from passing on an empty list.
  ASSERT_EQ(pages.size(), 9U);
  for (const std::string& relative : pages) {
    SCOPED_TRACE(relative);
    const ParsedPage parsed = page(relative);
    const auto metas = parsed.all(GUMBO_TAG_META);
    int policies = 0;
    for (const GumboNode* meta : metas) {
      // Counted rather than just found: a browser enforces every policy a page declares, so a
      // second one could block what the first allows.
      if (ParsedPage::attr(meta, "http-equiv") == "Content-Security-Policy") {
        ++policies;
        EXPECT_EQ(ParsedPage::attr(meta, "content"), content_security_policy);
      }
    }
    EXPECT_EQ(policies, 1);
    // Links are resolved from the page's own folder, as a browser does: "../index.html" in
    // says/2020-05.html means the index at the top of the site.
    const std::filesystem::path folder = (site() / relative).parent_path();
    for (const char* name : {"src", "href"}) {
      for (const std::string& value : parsed.all_attribute_values(name)) {
        SCOPED_TRACE(value);
        ASSERT_FALSE(value.empty());
        // The double slash catches full and scheme-relative addresses; the colon below catches
        // schemes that have no slashes, such as data: or javascript:.
        EXPECT_EQ(value.find("//"), std::string::npos);
        EXPECT_EQ(value.find(':'), std::string::npos);
        // A bare fragment stays on the page. Without this step its file part would be empty and
        // the check below would test the folder itself.
        if (value.front() == '#') continue;
        // With no '#' in the value, find gives npos and substr keeps all of it;
        // "../index.html#y2019" becomes "../index.html".
        const std::string file = value.substr(0, value.find('#'));
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / file)) << folder / file;
        // Nothing above the account folder.
        const auto resolved = std::filesystem::weakly_canonical(folder / file).string();
        EXPECT_EQ(resolved.rfind(std::filesystem::weakly_canonical(dir_.path()).string(), 0), 0U);
      }
    }
    // The policy check alone wouldn't show an inline script, so each script element must name a
    // source and have no body.
    for (const GumboNode* script : parsed.all(GUMBO_TAG_SCRIPT)) {
      EXPECT_TRUE(ParsedPage::has_attr(script, "src"));
      EXPECT_EQ(ParsedPage::text(script), "");
    }
    ParsedPage::for_each_element(parsed.root(), [](const GumboNode* n) {
      const GumboVector& attrs = n->v.element.attributes;
      for (unsigned i = 0; i < attrs.length; ++i) {
        const std::string name = static_cast<const GumboAttribute*>(attrs.data[i])->name;
        // Event handler attributes share the "on" prefix, so the prefix covers them without a list
        // of names.
        EXPECT_NE(name.rfind("on", 0), 0U) << name;
        EXPECT_NE(name, "style");
      }
    });
  }
}

// Each value from the service, read back by a parser as the text it was, wherever it is
// shown; and none of it became an element.
TEST_F(SitePages, ServiceValuesStayTextWhereverTheyAreShown) {
  const std::string bob = "Bob " + testing::hostile;
  struct Shown {
    std::string page;
    GumboTag tag;
    std::string cls;
    std::string text;
  };
  const std::vector<Shown> cases{
      {"says/2020-05.html", GUMBO_TAG_P, "text", testing::hostile},
      {"says/2020-05.html", GUMBO_TAG_DIV, "comment",
       "2020-05-01 10:00:00评论 " + testing::hostile},
      {"leaves/2020-05.html", GUMBO_TAG_SPAN, "name", bob},
      {"people.html", GUMBO_TAG_SPAN, "name", bob},
      {"index.html", GUMBO_TAG_SPAN, "name", bob},
  };
  for (const Shown& c : cases) {
    SCOPED_TRACE(c.page + " ." + c.cls);
    // The nodes are pointers into gumbo's tree, so the parsed page stays in a variable for as long
    // as they are used.
    const ParsedPage parsed = page(c.page);
    std::vector<std::string> texts;
    for (const GumboNode* n : parsed.all(c.tag, c.cls)) texts.push_back(ParsedPage::text(n));
    // The match is exact on parsed text: a value escaped twice, shortened or partly read as markup
    // would differ.
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end());
    for (const GumboNode* img : parsed.all(GUMBO_TAG_IMG)) {
      EXPECT_NE(ParsedPage::attr(img, "src"), "x");
    }
    // A script whose parent is not the head would stand where the pages show values.
    for (const GumboNode* script : parsed.all(GUMBO_TAG_SCRIPT)) {
      EXPECT_EQ(script->parent->v.element.tag, GUMBO_TAG_HEAD);
    }
  }
  // The title carries the account's name through the same escaping.
  EXPECT_NE(testing::read_file(site() / "index.html").find("<title>首页 · Ann</title>"),
            std::string::npos);
}

TEST_F(SitePages, AMonthPageShowsItsMessagesNewestFirstWithAnchorsAndNeighbours) {
  const ParsedPage may = page("says/2020-05.html");
  const auto articles = may.all(GUMBO_TAG_ARTICLE, "msg");
  ASSERT_EQ(articles.size(), 2U);
  EXPECT_EQ(ParsedPage::text(may.all(GUMBO_TAG_P, "text")[0]), "五月的说说");
  for (const GumboNode* article : articles) {
    const std::string id = ParsedPage::attr(article, "id");
    // One 'm' and sixteen more characters; a "-2" suffix would make it longer, but the two texts
    // here differ.
    EXPECT_EQ(id.size(), 17U);
    const auto links = may.all(GUMBO_TAG_A, "time");
    bool linked = false;
    // Among the page's time links, one must point at this article's own id, which makes the time a
    // link to the message.
    for (const GumboNode* a : links) linked |= ParsedPage::attr(a, "href") == "#" + id;
    EXPECT_TRUE(linked) << id;
  }
  auto rel_links = [](const ParsedPage& p, const char* rel) {
    std::vector<std::string> hrefs;
    for (const GumboNode* a : p.all(GUMBO_TAG_A)) {
      if (ParsedPage::attr(a, "rel") == rel) hrefs.push_back(ParsedPage::attr(a, "href"));
    }
    return hrefs;
  };
  // Shown above and below the messages.
  EXPECT_EQ(rel_links(may, "next"), (std::vector<std::string>{"2019-03.html", "2019-03.html"}));
  // "next" leads to the older month and "prev" to the newer. May 2020 is the newest month of its
  // list and March 2019 the oldest, so each has a neighbour on one side only.
  EXPECT_TRUE(rel_links(may, "prev").empty());
  const ParsedPage march = page("says/2019-03.html");
  EXPECT_EQ(rel_links(march, "prev"), (std::vector<std::string>{"2020-05.html", "2020-05.html"}));
  EXPECT_TRUE(rel_links(march, "next").empty());
  std::vector<std::string> back;
  for (const GumboNode* a : march.all(GUMBO_TAG_A)) {
    if (ParsedPage::attr(a, "href").rfind("../index.html", 0) == 0) {
      back.push_back(ParsedPage::attr(a, "href"));
    }
  }
  // Other links back to the index are allowed; one must land on the section of the month's year.
  EXPECT_NE(std::find(back.begin(), back.end(), "../index.html#y2019"), back.end());
}

TEST_F(SitePages, PicturesAndAvatarsOnDiskAreShownLazilyTheOthersAsTextOrInitials) {
  const ParsedPage may = page("says/2020-05.html");
  const auto pictures = may.all(GUMBO_TAG_A, "pic");
  ASSERT_EQ(pictures.size(), 1U);
  EXPECT_EQ(ParsedPage::attr(pictures[0], "href"), "../../images/on-disk.jpg");
  // The picture must be the link's first child; even a space before it would put a text node here.
  const auto* img = static_cast<const GumboNode*>(pictures[0]->v.element.children.data[0]);
  EXPECT_EQ(ParsedPage::attr(img, "src"), "../../images/on-disk.jpg");
  EXPECT_EQ(ParsedPage::attr(img, "loading"), "lazy");
  const auto avatars = may.all(GUMBO_TAG_IMG, "avatar");
  // One avatar for each of the two messages, though only one of them has a picture.
  ASSERT_EQ(avatars.size(), 2U);
  EXPECT_EQ(ParsedPage::attr(avatars[0], "src"), "../../avatars/12345.jpg");

  const ParsedPage march = page("says/2019-03.html");
  EXPECT_TRUE(march.all(GUMBO_TAG_A, "pic").empty());
  // A picture that isn't on disk leaves a text paragraph and no link.
  ASSERT_EQ(march.all(GUMBO_TAG_P, "pic-missing").size(), 1U);

  const ParsedPage leaves = page("leaves/2020-05.html");
  EXPECT_TRUE(leaves.all(GUMBO_TAG_IMG, "avatar").empty());
  const auto initials = leaves.all(GUMBO_TAG_SPAN, "initial");
  ASSERT_EQ(initials.size(), 1U);
  // The first letter of "Bob" stands in for an avatar that isn't on disk.
  EXPECT_EQ(ParsedPage::text(initials[0]), "B");

  const ParsedPage undated = page("others/undated.html");
  EXPECT_EQ(ParsedPage::text(undated.all(GUMBO_TAG_SPAN, "name")[0]), "（无作者）");
  EXPECT_EQ(ParsedPage::text(undated.all(GUMBO_TAG_A, "time")[0]), "无时间");
}

TEST_F(SitePages, TheIndexCountsEachListPerMonthAndLinksToItsPages) {
  const ParsedPage index = page("index.html");
  std::vector<std::string> rows;
  for (const GumboNode* tr : index.all(GUMBO_TAG_TR)) {
    // Rows without an id are passed over, so only the month rows are compared.
    if (ParsedPage::has_attr(tr, "id")) {
      rows.push_back(ParsedPage::attr(tr, "id") + ":" + ParsedPage::text(tr));
    }
  }
  // A row's text is its cells run together: "5月", then 2 and 1 for the first two lists, then a dot
  // for each of the two lists with nothing that month.
  EXPECT_EQ(rows, (std::vector<std::string>{"ym-2020-05:5月21··", "ym-2019-03:3月1···"}));
  std::set<std::string> month_links;
  // Only links inside table cells count here. The undated page is among them although its row has
  // no id and so isn't in the rows above.
  for (const GumboNode* td : index.all(GUMBO_TAG_TD)) {
    ParsedPage::for_each_element(td, [&](const GumboNode* n) {
      if (n->v.element.tag == GUMBO_TAG_A) month_links.insert(ParsedPage::attr(n, "href"));
    });
  }
  EXPECT_EQ(month_links, (std::set<std::string>{"says/2020-05.html", "says/2019-03.html",
                                                "leaves/2020-05.html", "others/undated.html"}));
  // The year sections the month pages link back to, and the calendar's targets.
  const auto id_values = index.all_attribute_values("id");
  const std::set<std::string> ids(id_values.begin(), id_values.end());
  for (const char* id : {"y2020", "y2019", "undated", "lists"}) EXPECT_TRUE(ids.contains(id)) << id;
  for (const std::string& href : index.all_attribute_values("href")) {
    if (href.rfind("#", 0) == 0) {
      EXPECT_TRUE(ids.contains(href.substr(1))) << href;
    }
  }
  // One bar segment per list and year that has items: 2019 says; 2020 says and leaves.
  EXPECT_EQ(index.all_svg("rect", "l0").size(), 2U);
  EXPECT_EQ(index.all_svg("rect", "l1").size(), 1U);
  EXPECT_TRUE(index.all_svg("rect", "l3").empty());  // the undated item has no year
  // The calendar has a cell for every month of both years, two of them busy.
  EXPECT_EQ(index.all_svg("rect", "c0").size(), 22U);
}

TEST_F(SitePages, ThePeoplePageRanksAndLinksEachPersonToTheirMessages) {
  const ParsedPage people = page("people.html");
  const auto ranking = people.all(GUMBO_TAG_OL, "ranking");
  ASSERT_EQ(ranking.size(), 1U);
  std::vector<std::string> ids;
  std::vector<std::string> links;
  ParsedPage::for_each_element(ranking[0], [&](const GumboNode* n) {
    if (n->v.element.tag == GUMBO_TAG_LI) ids.push_back(ParsedPage::attr(n, "id"));
    if (n->v.element.tag == GUMBO_TAG_A) links.push_back(ParsedPage::attr(n, "href"));
  });
  // Document order is the ranking, so this checks who comes first as well as who is listed.
  EXPECT_EQ(ids, (std::vector<std::string>{"p12345", "p222"}));
  EXPECT_EQ(links,
            (std::vector<std::string>{"search.html#person=12345", "search.html#person=222"}));
  // The id goes into the fragment percent-encoded: the space becomes %20 and '&' becomes %26,
  // which keeps the ampersand from reading as a separator.
  EXPECT_EQ(person_search_link("12 3&x"), "search.html#person=12%203%26x");
}

}  // namespace
}  // namespace loomhaven::site
