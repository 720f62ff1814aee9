// The service's answers kept beside the archive, through whole runs of loomhaven-cli
// against the service double: reparse reads them again offline and reproduces the files
// byte for byte, or fills in what the parser now reads; a page whose items are no longer
// recognised stops the harvest with exit status 1 and the next run goes on from there.
#include "archive/archive.h"
#include "archive/sqlite_db.h"
#include "archive_run_fixture.h"

namespace loomhaven::cli {
namespace {

namespace fs = std::filesystem;
using testing::account;
using testing::account_options;
using testing::ArchiveRun;
using testing::export_files;
using testing::export_into;
using testing::expect_same_files;
using testing::page_requests;
using testing::status_of;

Options reparse_in(const fs::path& base) {
  Options options;
  options.command = Command::reparse;
  options.output = base.string();
  return options;
}

Options offline_into(const fs::path& base) {
  Options options = export_into(base, true);
  options.offline = true;
  return options;
}

class KeptAnswersRun : public ArchiveRun {
 protected:
  fs::path base() const { return root_ / "base"; }
  fs::path folder() const { return base() / account; }

  // The files an offline export writes now, removed again afterwards.
  std::map<std::string, std::string> offline_files(fakeqzone::FakeQzone& fake) {
    EXPECT_EQ(next_run(fake, offline_into(base())), exit_code::success) << run_err();
    auto files = export_files(folder());
    for (const auto& [name, bytes] : files) fs::remove(folder() / name);
    return files;
  }

  void sql(const std::string& statement) {
    sqlite::Database db(Archive::file_in(folder()).string(), SQLITE_OPEN_READWRITE);
    db.execute(statement);
  }
};

// Two runs (the first harvest, then an update after new items appeared), recent items
// printed relative to the moment each answer came: reading every answer again, later and
// offline, changes nothing.
TEST_F(KeptAnswersRun, AReparseOfAnArchiveThisVersionHarvestedChangesNothing) {
  fakeqzone::FakeQzone fake(account_options());
  fake.set_read_at(DateTime{2024, 5, 1, 9, 30, 0});
  fake.start();
  ASSERT_EQ(next_run(fake, export_into(base())), exit_code::success) << run_err();
  fake.add_items_on_top(30);
  ASSERT_EQ(next_run(fake, export_into(base())), exit_code::success) << run_err();
  const auto before = offline_files(fake);

  fake.clear_requests();
  ASSERT_EQ(next_run(fake, reparse_in(base())), exit_code::success) << run_err();
  EXPECT_TRUE(fake.requests().empty());
  EXPECT_NE(run_out().find("其中 0 条有变化"), std::string::npos) << run_out();
  expect_same_files(offline_files(fake), before);
}

// What an older parser left out (the comments, the state labels, an author's name read
// wrongly) is filled in from the kept answers, and the files become those of a harvest by
// this version.
TEST_F(KeptAnswersRun, AReparseFillsInWhatTheParserNowReads) {
  fakeqzone::FakeQzone fake(account_options());
  fake.start();
  ASSERT_EQ(next_run(fake, export_into(base())), exit_code::success) << run_err();
  const auto harvested = offline_files(fake);

  sql("UPDATE messages SET has_comment = 0, comment_content = NULL, comment_time_us = NULL, "
      "type = NULL, author_name = 'x'");
  EXPECT_NE(offline_files(fake), harvested) << "the older parser's files should differ";

  ASSERT_EQ(next_run(fake, reparse_in(base())), exit_code::success) << run_err();
  EXPECT_EQ(run_out().find("其中 0 条有变化"), std::string::npos) << run_out();
  expect_same_files(offline_files(fake), harvested);
}

// Messages of runs made before answers were kept stay as they are, and say so.
TEST_F(KeptAnswersRun, MessagesFromBeforeAnswersWereKeptStayAsTheyAre) {
  fakeqzone::FakeQzone fake(account_options());
  fake.start();
  ASSERT_EQ(next_run(fake, export_into(base())), exit_code::success) << run_err();
  sql("UPDATE messages SET answer = NULL, answer_item = NULL, author_name = 'x' "
      "WHERE id % 2 = 0");
  const auto before = offline_files(fake);

  ASSERT_EQ(next_run(fake, reparse_in(base())), exit_code::success) << run_err();
  EXPECT_NE(run_out().find("条消息来自开始保存原始内容之前的获取，保持不变"), std::string::npos)
      << run_out();
  expect_same_files(offline_files(fake), before);
}

// The service changes its markup while the harvest is on its second page: the harvest
// stops there with the page named, exits 1 (not 0), the start page and status say why, and
// once the parser reads the pages again the next run goes on from the page before.
TEST_F(KeptAnswersRun, AChangedPageFormatStopsTheHarvestAndTheNextRunGoesOn) {
  fakeqzone::FakeQzone fake(account_options());
  fake.start();
  const auto whole = uninterrupted(fake);

  sleeper_.hook = [&fake] {
    if (page_requests(fake) >= 1) fake.set_changed_markup(true);
  };
  fake.clear_requests();
  EXPECT_EQ(next_run(fake, export_into(base())), exit_code::failure);
  sleeper_.hook = nullptr;
  EXPECT_NE(run_err().find("页面格式可能已改变：第 1 页的内容没有被识别，原始内容已保存，请更新 "
                           "Loomhaven"),
            std::string::npos)
      << run_err();
  EXPECT_EQ(page_requests(fake), 2u) << "no page after the one not recognised";

  EXPECT_EQ(next_run(fake, status_of(base())), exit_code::success);
  EXPECT_NE(run_out().find("页面格式可能已改变，请更新 Loomhaven"), std::string::npos)
      << run_out();

  fake.set_changed_markup(false);
  fake.clear_requests();
  EXPECT_EQ(next_run(fake, export_into(base())), exit_code::success) << run_err();
  EXPECT_EQ(testing::requests_with(fake, "10"), 0u) << "a resume, not a new first harvest";
  expect_same_files(export_files(folder()), whole);
}

}  // namespace
}  // namespace loomhaven::cli
