/*
 * Checks how the site is written to disk and updated in place, and which paths count as local
 * files. The writer tests fill a temporary folder with the fixture's input, call write_site on it,
 * in several tests twice, and compare the returned report with the files found below site. The
 * report lists written and removed paths relative to site and counts the unchanged files. No
 * folder is shared between tests, so nothing carries over from one to the next.
 */
#include <gtest/gtest.h>

#include <set>

#include "files/atomic_file.h"
#include "site/local_files.h"
#include "site/site_writer.h"
#include "site_fixture.h"

namespace loomhaven::site {
namespace {

std::set<std::string> as_set(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

TEST(SiteWriter, WritingTheSameInputAgainChangesNoFile) {
  testing::TempDir dir;
  const SiteInput input = testing::fixture_input(dir.path());
  const SiteWriteReport first = write_site(input, dir.path());
  const auto modified = std::filesystem::last_write_time(dir.path() / "site" / "index.html");
  const SiteWriteReport second = write_site(input, dir.path());
  EXPECT_TRUE(second.written.empty());
  EXPECT_TRUE(second.removed.empty());
  // The first call starts without a site folder and so writes the full set; the second must count
  // that whole set as unchanged.
  EXPECT_EQ(second.unchanged, first.written.size());
  // An equal time shows that the file was left alone, since a rewrite with the same bytes would
  // normally move it.
  EXPECT_EQ(std::filesystem::last_write_time(dir.path() / "site" / "index.html"), modified);
}

// An update rewrites the pages whose text changed: the month that got a message, the
// month pages whose neighbour links changed, the index, the search and memories data, the
// people page whose counts moved and the reviews of the year and the one after; a month
// or a year that no longer exists loses its page.
TEST(SiteWriter, AnUpdateRewritesOnlyWhatChanged) {
  struct Case {
    std::string name;
    std::function<void(SiteInput&)> change;
    std::set<std::string> written;
    std::set<std::string> removed;
  };
  const std::vector<Case> cases{
      {"a message in an existing month",
       [](SiteInput& in) {
         // The fixture fills lists[0] with two posts of May 2020 and then one of March 2019,
         // newest first; 20 May goes in front to keep that order.
         auto& says = in.lists[0];
         says.insert(says.begin(), testing::message(DateTime{2020, 5, 20, 0, 0, 0, 0}, "12345",
                                                    "Ann", "新的一条"));
       },
       {"says/2020-05.html", "index.html", "data/search.js", "people.html", "data/memories.js",
        "years/2020.html"},
       {}},
      {"a message in a new month between two",
       [](SiteInput& in) {
         // Index 2 lies between 2020-05-01 and 2019-03-04, so August 2019 becomes the neighbour of
         // both other months and their pages get new links.
         auto& says = in.lists[0];
         says.insert(says.begin() + 2,
                     testing::message(DateTime{2019, 8, 1, 0, 0, 0, 0}, "12345", "Ann", "八月"));
       },
       {"says/2019-08.html", "says/2020-05.html", "says/2019-03.html", "index.html",
        "data/search.js", "people.html", "data/memories.js", "years/2019.html", "years/2020.html"},
       {}},
      {"a changed comment",
       [](SiteInput& in) { in.lists[0][1].comment = "改过的评论"; },
       {"says/2020-05.html"},
       {}},
      {"a month emptied",
       [](SiteInput& in) { in.lists[0].pop_back(); },
       {"says/2020-05.html", "index.html", "data/search.js", "people.html", "data/memories.js",
        "years/2020.html"},
       {"says/2019-03.html", "years/2019.html"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    SiteInput input = testing::fixture_input(dir.path());
    write_site(input, dir.path());
    c.change(input);
    const SiteWriteReport update = write_site(input, dir.path());
    EXPECT_EQ(as_set(update.written), c.written);
    EXPECT_EQ(as_set(update.removed), c.removed);
    for (const std::string& gone : c.removed) {
      EXPECT_FALSE(std::filesystem::exists(dir.path() / "site" / gone));
    }
    // What it leaves is what a fresh writing gives.
    testing::TempDir fresh;
    // Called for the avatar and picture it puts on disk; its returned input is dropped, as the
    // changed one is written here.
    testing::fixture_input(fresh.path());
    write_site(input, fresh.path());
    for (const auto& e : std::filesystem::recursive_directory_iterator(fresh.path() / "site")) {
      if (!e.is_regular_file()) continue;
      const auto relative = std::filesystem::relative(e.path(), fresh.path());
      EXPECT_EQ(testing::read_file(dir.path() / relative), testing::read_file(e.path()))
          << relative;
    }
  }
}

TEST(SiteWriter, AFileWhereTheSiteFolderShouldBeIsAnErrorNamingIt) {
  testing::TempDir dir;
  const SiteInput input = testing::fixture_input(dir.path());
  testing::write_file(dir.path() / "site", "not a folder");
  try {
    write_site(input, dir.path());
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string{e.what()}.find((dir.path() / "site").string()), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(testing::read_file(dir.path() / "site"), "not a folder");
}

TEST(SiteWriter, NeverWritesOrDeletesThroughALinkPlantedInTheSite) {
  for (const char* planted :
       {"site", "site/says", "site/others", "site/data", "site/assets", "site/years"}) {
    SCOPED_TRACE(planted);
    testing::TempDir dir;
    const SiteInput input = testing::fixture_input(dir.path());
    const auto victim = dir.path() / "victim";
    std::filesystem::create_directories(victim);
    // These names look like a month page, a year page and a stylesheet. The fixture has no message
    // of January 2019 or of 1999, so a clean-up that followed the link could take the first two
    // for stale pages.
    testing::write_file(victim / "2019-01.html", "theirs");
    testing::write_file(victim / "1999.html", "theirs");
    testing::write_file(victim / "site.css", "theirs");
    // For site/says and the like this makes site a real folder, so that only the last part of the
    // path is a link; for site alone the parent already exists.
    std::filesystem::create_directories((dir.path() / planted).parent_path());
    std::filesystem::create_directory_symlink(victim, dir.path() / planted);
    EXPECT_THROW(write_site(input, dir.path()), std::runtime_error);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(victim)) {
      names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{"2019-01.html", "1999.html", "site.css"}));
    EXPECT_EQ(testing::read_file(victim / "2019-01.html"), "theirs");
  }
}

TEST(SiteWriter, RemovesOnlyItsOwnStalePages) {
  testing::TempDir dir;
  const SiteInput input = testing::fixture_input(dir.path());
  write_site(input, dir.path());
  const auto others = dir.path() / "site" / "others";
  // The test plants these two itself, so the writer must know a stale page by its name and not by
  // a record of earlier writes. The list has a single undated message and so needs no third
  // undated page.
  testing::write_file(others / "1999-01.html", "stale");
  testing::write_file(others / "undated-p3.html", "stale");
  testing::write_file(others / "notes.html", "the person's own");
  const SiteWriteReport again = write_site(input, dir.path());
  EXPECT_EQ(as_set(again.removed),
            (std::set<std::string>{"others/1999-01.html", "others/undated-p3.html"}));
  EXPECT_EQ(testing::read_file(others / "notes.html"), "the person's own");
}

TEST(LocalFiles, OnlyRegularFilesBelowTheRoot) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.path() / "images" / "sub");
  testing::write_file(dir.path() / "images" / "a.jpg", "x");
  testing::write_file(dir.path() / "top.jpg", "x");
  // The root may itself contain .. and still name the temporary folder, while a .. in the path
  // asked for is refused: images/../top.jpg would lead to an existing file and has to give false.
  LocalFiles files(dir.path() / "images" / "..");
  const std::vector<std::pair<std::string, bool>> cases{
      {"images/a.jpg", true},
      {"top.jpg", true},
      {"images/b.jpg", false},
      {"images/sub", false},
      {"images", false},
      {"", false},
      {"../top.jpg", false},
      {"images/../top.jpg", false},
      {(dir.path() / "top.jpg").string(), false},
      {"images\\a.jpg", false},
  };
  for (const auto& [relative, expected] : cases) {
    EXPECT_EQ(files.has(relative), expected) << relative;
  }
}

}  // namespace
}  // namespace loomhaven::site
