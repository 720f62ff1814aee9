// The service's answers kept beside the archive, through whole runs of loomhaven-cli
// against the service double: reparse reads them again offline and reproduces the files
// byte for byte, or fills in what the parser now reads; a page whose items are no longer
// recognised stops the harvest with exit status 1 and the next run goes on from there.
#include <sys/stat.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "archive/archive.h"
#include "archive/sqlite_db.h"
#include "archive_run_fixture.h"
#include "raw/kept_answers.h"
#include "raw/warc_checker.h"
#include "service/base64.h"
#include "service/browser_headers.h"
#include "support/temp_files.h"

namespace loomhaven::cli {
namespace {

namespace fs = std::filesystem;
using testing::account;
using testing::account_options;
using testing::ArchiveRun;
using testing::expect_same_files;
using testing::export_files;
using testing::export_into;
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

mode_t mode_of(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// The query as the double received it, without the login's token.
std::string without_tokens(const std::string& query) {
  std::string kept;
  std::size_t start = 0;
  while (start <= query.size()) {
    const std::size_t end = std::min(query.find('&', start), query.size());
    const std::string pair = query.substr(start, end - start);
    if (!pair.starts_with("g_tk=")) kept += (kept.empty() ? "" : "&") + pair;
    start = end + 1;
  }
  return kept;
}

class KeptAnswersRun : public ArchiveRun {
 protected:
  fs::path base() const { return root_ / "base"; }
  fs::path folder() const { return base() / account; }
  std::vector<fs::path> raw_files() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder() / "raw"))
      files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
  }

  // The files an offline export writes now, removed again afterwards.
  std::map<std::string, std::string> offline_files(fakeqzone::FakeQzone& fake) {
    EXPECT_EQ(next_run(fake, offline_into(base())), exit_code::success) << run_err();
    auto files = export_files(folder());
    for (const auto& [name, bytes] : files) fs::remove(folder() / name);
    return files;
  }

  // Through the archive, whose search index follows every change of a text.
  void sql(const std::string& statement) {
    Archive archive(Archive::file_in(folder()));
    archive.database().execute(statement);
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
  EXPECT_NE(run_out().find("页面格式可能已改变，请更新 Loomhaven"), std::string::npos) << run_out();

  fake.set_changed_markup(false);
  fake.clear_requests();
  EXPECT_EQ(next_run(fake, export_into(base())), exit_code::success) << run_err();
  EXPECT_EQ(testing::requests_with(fake, "10"), 0u) << "a resume, not a new first harvest";
  expect_same_files(export_files(folder()), whole);
}

// Every feed answer the double sent in a run, a refused one too, is in the run's file as
// it was sent, in order, under its address without the token: read by an outside reader
// (warcio) that checks every record's digest itself. The file and its folder are the
// user's alone, and no login secret is in them.
TEST_F(KeptAnswersRun, TheKeptAnswersAreWhatTheDoubleSentRecordByRecord) {
  fakeqzone::FakeQzone fake(account_options());
  fake.start();
  fake.remember_feed_answers();
  fake.set_feed_fault(fakeqzone::FeedFault::status_500, 1);
  // The feed's answers alone, to compare with the feed's answers the double remembers.
  Options feed_only = export_into(base());
  feed_only.sources.clear();
  ASSERT_EQ(next_run(fake, feed_only), exit_code::success) << run_err();

  const std::vector<fs::path> files = raw_files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(mode_of(folder() / "raw"), 0700u);
  EXPECT_EQ(mode_of(files[0]), 0600u);

  const auto requests = fake.requests_to(fake.feed_path());
  const auto answers = fake.feed_answers();
  ASSERT_EQ(requests.size(), answers.size());
  ASSERT_EQ(answers.front().status, 500);
  nlohmann::json expected = nlohmann::json::array();
  for (std::size_t i = 0; i < answers.size(); ++i) {
    expected.push_back(
        {{"uri", fake.origin() + fake.feed_path() + "?" + without_tokens(requests[i].query)},
         {"status", answers[i].status},
         {"body_base64", base64_encode(answers[i].body)}});
  }
  {
    std::ofstream out(root_ / "expected.json");
    out << expected.dump();
  }
  EXPECT_EQ(next_run(fake, status_of(base())), exit_code::success);
  EXPECT_NE(run_out().find("保存的原始内容: 1 个文件，共 "), std::string::npos) << run_out();

  const auto checked =
      loomhaven::testing::check_warc(files[0], root_ / "expected.json", root_ / "errors");
  EXPECT_EQ(checked.status, 0) << checked.errors;

  std::string stored = testing::read_file(files[0]);
  for (const KeptRecord& record : kept_records(files[0])) {
    if (record.answer) stored += record.answer->target_uri + record.answer->content_type;
  }
  std::vector<std::string> secrets{std::to_string(bkn(fake.login_cookies().at("p_skey")))};
  for (const auto& [name, value] : fake.login_cookies()) {
    if (name != "uin" && name != "p_uin") secrets.push_back(value);
  }
  for (const std::string& secret : secrets) {
    EXPECT_EQ(stored.find(secret), std::string::npos) << "a login secret is kept: " << secret;
  }
}

// A run killed while writing leaves a torn last record: status leaves the file as it is, the
// next harvest cuts the torn bytes before it begins a file of its own.
TEST_F(KeptAnswersRun, ATornLastRecordIsCutByTheNextHarvestAndByNoReader) {
  fakeqzone::FakeQzone fake(account_options());
  fake.start();
  ASSERT_EQ(next_run(fake, export_into(base())), exit_code::success) << run_err();
  const fs::path file = raw_files().at(0);
  const std::string whole = testing::read_file(file);
  {
    // Half of a record's member, as a write cut short by the end of the process leaves it.
    const std::string torn = whole.substr(whole.size() / 2, (whole.size() - whole.size() / 2) / 2);
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << torn;
  }
  sql("UPDATE runs SET outcome = NULL, ended_at = NULL");
  const auto torn_size = fs::file_size(file);

  EXPECT_EQ(next_run(fake, status_of(base())), exit_code::success);
  EXPECT_EQ(fs::file_size(file), torn_size) << "a reader changed the file";

  ASSERT_EQ(next_run(fake, export_into(base())), exit_code::success) << run_err();
  EXPECT_EQ(testing::read_file(file), whole);
  EXPECT_EQ(raw_files().size(), 2u);
}

// A crashed run's file that is gone, or is no plain file of the account's own, stops no
// later backup: it is noted once and left; nothing outside the account's folder changes;
// and once checked, it is never read or cut again.
TEST_F(KeptAnswersRun, ACrashedRunsFileThatCannotBeCheckedStopsNoLaterBackup) {
  const fs::path outside = root_ / "outside";
  const std::string outside_bytes = "not ours\n" + std::string(300, 'x');
  struct Case {
    std::string name;
    std::function<void(const fs::path& file)> damage;
  };
  const std::vector<Case> cases = {
      {"the file is gone", [](const fs::path& file) { fs::remove(file); }},
      {"the raw folder is gone", [](const fs::path& file) { fs::remove_all(file.parent_path()); }},
      {"a pipe in its place",
       [](const fs::path& file) {
         fs::remove(file);
         ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
       }},
      {"a hard link to a file outside",
       [&](const fs::path& file) {
         fs::remove(file);
         fs::create_hard_link(outside / "kept.warc.gz", file);
       }},
      {"a link to a file outside",
       [&](const fs::path& file) {
         fs::remove(file);
         fs::create_symlink(outside / "kept.warc.gz", file);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(base());
    fs::remove_all(outside);
    fs::create_directories(outside);
    loomhaven::testing::write_bytes(outside / "kept.warc.gz", outside_bytes);
    fakeqzone::FakeQzone fake(account_options());
    fake.start();
    ASSERT_EQ(next_run(fake, export_into(base())), exit_code::success) << run_err();
    const fs::path crashed = raw_files().at(0);
    sql("UPDATE runs SET outcome = NULL, ended_at = NULL");
    c.damage(crashed);

    ASSERT_EQ(next_run(fake, export_into(base())), exit_code::success) << run_err();
    EXPECT_NE(run_err().find("[WARNING] 中断的获取留下的原始内容文件无法检查，已跳过"),
              std::string::npos)
        << run_err();
    EXPECT_TRUE(fs::exists(folder() / (std::string(account) + "_说说列表_data.json")));
    EXPECT_EQ(testing::read_file(outside / "kept.warc.gz"), outside_bytes)
        << "a file outside the account changed";

    // Noted once: the next harvest neither notes nor opens it again.
    ASSERT_EQ(next_run(fake, export_into(base())), exit_code::success) << run_err();
    EXPECT_EQ(run_err().find("WARNING"), std::string::npos) << run_err();
  }
}

// The raw folder replaced by a link to another folder: nothing there is cut, and the run
// says truly that it changed nothing.
TEST_F(KeptAnswersRun, ALinkedRawFolderIsNeitherFollowedNorCut) {
  fakeqzone::FakeQzone fake(account_options());
  fake.start();
  ASSERT_EQ(next_run(fake, export_into(base())), exit_code::success) << run_err();
  const fs::path crashed = raw_files().at(0);
  sql("UPDATE runs SET outcome = NULL, ended_at = NULL");
  const fs::path elsewhere = root_ / "elsewhere";
  fs::create_directories(elsewhere);
  const std::string torn_copy = testing::read_file(crashed) + "torn tail";
  loomhaven::testing::write_bytes(elsewhere / crashed.filename(), torn_copy);
  fs::remove_all(folder() / "raw");
  fs::create_directory_symlink(elsewhere, folder() / "raw");

  EXPECT_EQ(next_run(fake, export_into(base())), exit_code::failure);
  EXPECT_NE(run_err().find("目录是一个链接，为安全起见不会跟随，未做任何改动"), std::string::npos)
      << run_err();
  EXPECT_EQ(testing::read_file(elsewhere / crashed.filename()), torn_copy);
}

// Once checked, a failed run's file is never read again: what is added to it later stays.
TEST_F(KeptAnswersRun, ACrashedRunsFileIsCheckedOnce) {
  fakeqzone::FakeQzone fake(account_options());
  fake.start();
  ASSERT_EQ(next_run(fake, export_into(base())), exit_code::success) << run_err();
  const fs::path crashed = raw_files().at(0);
  sql("UPDATE runs SET outcome = NULL, ended_at = NULL");
  ASSERT_EQ(next_run(fake, export_into(base())), exit_code::success) << run_err();
  const std::string after_check = testing::read_file(crashed) + "bytes after the check";
  loomhaven::testing::write_bytes(crashed, after_check);
  ASSERT_EQ(next_run(fake, export_into(base())), exit_code::success) << run_err();
  EXPECT_EQ(testing::read_file(crashed), after_check);
}

}  // namespace
}  // namespace loomhaven::cli
