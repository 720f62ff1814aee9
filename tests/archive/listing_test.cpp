/*
 * Checks how archives on disk are found and summarised for a listing. A helper writes a small
 * finished archive through the normal sequence of run, walk, page commit and closing calls, and
 * the tests place such files in temporary folders. find_archives then yields the paths and
 * read_listing turns one path into either statistics or an error text. One test covers readable
 * archives among unrelated folders, the other files that cannot be opened.
 */
#include <gtest/gtest.h>

#include "archive/archive_listing.h"
#include "archive/archive_schema.h"
#include "archive/sqlite_db.h"
#include "archive_fixtures.h"
#include "harvest/run_names.h"

namespace loomhaven {
namespace {

namespace fs = std::filesystem;
using testing::feed_item;
using testing::file_bytes;
using testing::ItemSpec;
using testing::test_endpoints;
using testing::write_bytes;

// A closed archive of `uin` with one post and one guestbook message.
void write_archive(const fs::path& folder, const std::string& uin, const std::string& name) {
  // The archive object lives until the function returns, so callers can open or compare the file
  // afterwards without this handle still on it.
  Archive archive(Archive::file_in(folder));
  archive.set_account(uin, name);
  archive.set_account_avatar("avatar-bytes", DateTime{2024, 5, 20, 12, 0, 0});
  const auto run = archive.begin_run(HarvestMode::first, DateTime{2024, 5, 20, 12, 0, 0});
  const auto walk = archive.start_walk(WalkKind::full, run).id;
  ItemSpec post;
  post.uin = uin;
  post.name = name;
  post.content = name + " ：说说";
  post.time_text = "2023年4月1日 10:00";
  ItemSpec leave = post;
  leave.uin = "777";
  leave.content = "访客 在 " + name + " 的空间留言：你好";
  leave.time_text = "2024年5月1日 09:00";
  // The newer item comes first, as in a feed. Author, text and time all differ, so the page yields
  // two records and not one.
  const std::vector<FeedItem> items = {feed_item(leave), feed_item(post)};
  archive.commit_page(PageToCommit{walk, run, 0, 100, &items});
  archive.finish_walk(walk, run, WalkState::complete);
  archive.end_run(run, HarvestOutcome::complete, DateTime{2024, 5, 20, 12, 3, 0});
}

TEST(ArchiveListing, FindsEachAccountsArchiveAndReadsWhatItHolds) {
  testing::TempDir base;
  // Written in the opposite order to the one expected below, so the result cannot simply follow
  // creation order.
  write_archive(base.path() / "20002", "20002", "小红");
  write_archive(base.path() / "10001", "10001", "小明");
  fs::create_directories(base.path() / "notes");  // not an account folder
  fs::create_directories(base.path() / "30003");  // no archive in it
  write_bytes(base.path() / "40004", "a file, not a folder");
  // This folder holds a readable archive, so it can be left out only because of the folder's name.
  write_archive(base.path() / "exports", "50005", "名字不是号码");  // not an account folder

  const auto files = find_archives(base.path());
  // An assertion that stops the test, since files[0] is read next.
  ASSERT_EQ(files, (std::vector<fs::path>{Archive::file_in(base.path() / "10001"),
                                          Archive::file_in(base.path() / "20002")}));
  const ArchiveListing listing = read_listing(files[0], test_endpoints());
  EXPECT_EQ(listing.uin, "10001");
  EXPECT_EQ(listing.error, "");
  ASSERT_TRUE(listing.statistics);
  const ArchiveStatistics& stats = *listing.statistics;
  ASSERT_TRUE(stats.account);
  EXPECT_EQ(stats.account->nickname, "小明");
  EXPECT_EQ(stats.account->avatar, "avatar-bytes");
  EXPECT_EQ(stats.lists.of(own_posts()), 1u);
  EXPECT_EQ(stats.lists.of(*find_result_list("Leave")), 1u);
  // The newest time comes from the guestbook message and the oldest from the post, so the range
  // spans both lists.
  EXPECT_EQ(stats.newest, DateTime::make(2024, 5, 1, 9, 0));
  EXPECT_EQ(stats.oldest, DateTime::make(2023, 4, 1, 10, 0));
  ASSERT_TRUE(stats.last_run);
  EXPECT_EQ(stats.last_run->ended, (DateTime{2024, 5, 20, 12, 3, 0}));
  EXPECT_EQ(run_outcome_text(stats.last_run->outcome), "成功");
}

TEST(ArchiveListing, AnArchiveThatCannotBeOpenedGivesItsReasonUntouched) {
  struct Bad {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* words;
  };
  const Bad bad[] = {
      {"not SQLite", [](const fs::path& file) { write_bytes(file, "这不是数据库"); },
       "不是 SQLite 数据库"},
      {"empty", [](const fs::path& file) { write_bytes(file, ""); }, "存档为空"},
      {"newer",
       [](const fs::path& file) {
         // The helper takes the folder and works out the file name itself, hence the parent path.
         // Its archive is closed before the second connection changes the version.
         write_archive(file.parent_path(), "10001", "小明");
         sqlite::Database db(file.string(), SQLITE_OPEN_READWRITE);
         // Adding one to the current version keeps this case newer after every schema change.
         db.execute("PRAGMA user_version = " +
                    std::to_string(archive_schema::current_version() + 1));
       },
       "更新版本"},
  };
  for (const Bad& b : bad) {
    testing::TempDir base;
    const fs::path file = Archive::file_in(base.path() / "10001");
    fs::create_directories(file.parent_path());
    b.make(file);
    // Taken after the bad file is made and before the listing code sees it, so the comparison at
    // the end covers both find_archives and read_listing.
    const std::string before = file_bytes(file);
    const auto files = find_archives(base.path());
    // Even an empty or non-SQLite file is found: a broken archive has to be listed for its reason
    // to be shown.
    ASSERT_EQ(files.size(), 1u) << b.name;
    const ArchiveListing listing = read_listing(files[0], test_endpoints());
    EXPECT_FALSE(listing.statistics) << b.name;
    EXPECT_NE(listing.error.find(b.words), std::string::npos) << b.name << ": " << listing.error;
    EXPECT_EQ(file_bytes(file), before) << b.name;
  }
}

}  // namespace
}  // namespace loomhaven
