/*
 * Checks the script that holds the site's search data. One test covers the escaping of single
 * strings; the other writes a whole site, reads the script back as JSON and follows each entry to
 * the page and article it names. read_search_data strips the assignment around the JSON value, so
 * any change to that wrapper fails there first.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "parsed_page.h"
#include "site/search_data.h"
#include "site/site_plan.h"
#include "site/site_writer.h"
#include "site_fixture.h"

namespace loomhaven::site {
namespace {

// The data file is one assignment of a JSON value: read it back with a JSON reader.
nlohmann::json read_search_data(const std::string& script) {
  const std::string prefix = "window." + std::string{search_global} + " = ";
  EXPECT_EQ(script.rfind(prefix, 0), 0U);
  EXPECT_EQ(script.substr(script.size() - 2), ";\n");
  // Cuts the assignment in front and the two characters ";\n" at the end, leaving only the JSON
  // value.
  return nlohmann::json::parse(script.substr(prefix.size(), script.size() - prefix.size() - 2));
}

TEST(SearchData, JsStringsEscapeWhatCouldEndTheLiteralOrTheScript) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"plain 中文", R"("plain 中文")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"line\nnext\ttab\r\x01", R"("line\nnext\ttab\u000d\u0001")"},
      {"</script><!--", R"("\u003c/script>\u003c!--")"},
      {"\xE2\x80\xA8|\xE2\x80\xA9|\xE2\x80\x94", "\"\\u2028|\\u2029|\xE2\x80\x94\""},
      {"", R"("")"},
  };
  for (const auto& [text, expected] : cases) {
    std::string out;
    append_js_string(out, text);
    EXPECT_EQ(out, expected);
    // Reading the literal back must give the original text, so escaping loses nothing.
    EXPECT_EQ(nlohmann::json::parse(out).get<std::string>(), text);
  }
}

TEST(SearchData, EveryMessageOnceNewestFirstWithItsListAuthorAndPlace) {
  testing::TempDir dir;
  SiteInput input = testing::fixture_input(dir.path());
  // Puts a line separator, a newline and a control character through the real file, not just
  // through append_js_string.
  input.lists[0].push_back(
      testing::message(DateTime{2018, 1, 1, 0, 0, 0, 0}, "12345", "Ann", "a\xE2\x80\xA8z\n\x02"));
  write_site(input, dir.path());
  const nlohmann::json data =
      read_search_data(testing::read_file(dir.path() / "site" / "data" / "search.js"));

  EXPECT_EQ(data["lists"][1], (nlohmann::json{"leaves", "留言"}));
  struct Row {
    int list;
    std::string time;
    std::string author;
    std::string text;
    bool operator==(const Row&) const = default;
  };
  std::vector<Row> rows;
  for (const auto& item : data["items"]) {
    // An item holds, in order, list index, time, person index, text, page index and article id. A
    // negative person index means that there is no author.
    const int person = item[2].get<int>();
    const std::string author = person < 0 ? "" : data["people"][person][1].get<std::string>();
    rows.push_back(
        {item[0].get<int>(), item[1].get<std::string>(), author, item[3].get<std::string>()});
    // The place is the page's article of that id.
    const std::string page = data["pages"][item[4].get<int>()].get<std::string>();
    const testing::ParsedPage parsed(testing::read_file(dir.path() / "site" / page));
    int found = 0;
    for (const GumboNode* article : parsed.all(GUMBO_TAG_ARTICLE, "msg")) {
      if (testing::ParsedPage::attr(article, "id") == item[5].get<std::string>()) ++found;
    }
    // Exactly one: the article must exist on that page and its id must not occur twice among the
    // messages there.
    EXPECT_EQ(found, 1) << page << "#" << item[5];
  }
  const std::string bob = "Bob " + testing::hostile;
  // Ordered by time across the lists, so Bob's entry from list 1 precedes Ann's from list 0. The
  // message without a time comes last.
  EXPECT_EQ(rows, (std::vector<Row>{
                      {1, "2020-05-03 07:00:00", bob, "Bob 的留言"},
                      {0, "2020-05-02 08:00:00", "Ann", "五月的说说"},
                      {0, "2020-05-01 09:30:00", "Ann", testing::hostile},
                      {0, "2019-03-04 12:34:00", "Ann", "三月的说说"},
                      {0, "2018-01-01 00:00:00", "Ann", "a\xE2\x80\xA8z\n\x02"},
                      {3, "", "", "没有作者也没有时间"},
                  }));
}

}  // namespace
}  // namespace loomhaven::site
