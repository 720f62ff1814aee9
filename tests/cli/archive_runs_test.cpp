// loomhaven-cli with its archive, against the service double: runs ended by Ctrl-C, by the
// service's refusals or by SIGKILL, then resumed, write the files of one uninterrupted run;
// --offline writes them from the archive without a request; status says what is held; an
// archive that cannot be used is left as it was; no login secret is ever stored.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "archive/archive.h"
#include "archive/archive_schema.h"
#include "archive/sqlite_db.h"
#include "archive_run_fixture.h"
#include "service/browser_headers.h"
#include "support/failing_vfs.h"

namespace loomhaven::cli {
namespace {

namespace fs = std::filesystem;
using testing::account;
using testing::account_options;
using testing::ArchiveRun;
using testing::expect_same_files;
using testing::export_files;
using testing::export_into;
using testing::later_pages;
using testing::page_requests;
using testing::read_file;
using testing::requests_with;
using testing::status_of;

// Cancels in the pause after the given page, then runs again on the same folder. The interrupted
// run fails yet writes what it has; the next one goes on from the archive, and its files must
// equal those of the uninterrupted run.
TEST_F(ArchiveRun, CtrlCAtALaterPageThenTheNextRunResumesAndWritesTheWholeFiles) {
  fakeqzone::FakeQzone fake(account_options());
  fake.start();
  // The reference goes into a base folder of its own, so the runs compared with it do not find its
  // archive.
  const auto whole = uninterrupted(fake);

  for (const int page : later_pages) {
    SCOPED_TRACE("Ctrl-C after page " + std::to_string(page));
    const fs::path base = root_ / ("seq" + std::to_string(page));
    // Requests left from earlier runs would count as pages and cancel this run too early.
    fake.clear_requests();
    Cancellation stop;
    // Called when the program sleeps. With page = 2, pauses pass until two pages have been asked
    // for, and the next pause cancels before the third.
    sleeper_.hook = [&] {
      if (page_requests(fake) >= static_cast<std::size_t>(page)) stop.cancel();
    };
    EXPECT_EQ(next_run(fake, export_into(base), stop), exit_code::failure);
    EXPECT_NE(run_err().find("已中断：整理并写出已获取的内容"), std::string::npos);
    EXPECT_FALSE(export_files(base / account).empty());

    // The hook refers to stop and page, which end with this round of the loop, so it is taken away
    // before they do.
    sleeper_.hook = nullptr;
    fake.clear_requests();
    EXPECT_EQ(next_run(fake, export_into(base)), exit_code::success);
    // requests_with looks for the count together with the ampersand after it, so 10 is not found
    // in count=100.
    EXPECT_EQ(requests_with(fake, "10"), 0u) << "no probe on a resume";
    expect_same_files(export_files(base / account), whole);
  }
}

// One failed write hits the second page. That page must be missing from both archive and export,
// the first must survive, and a later run must complete the files.
TEST_F(ArchiveRun, APageTheArchiveCannotKeepFailsTheRunAndTheNextRunResumes) {
  fakeqzone::FakeQzone fake(account_options());
  fake.start();
  const auto whole = uninterrupted(fake);

  // The disk is full for a moment at the first write of the second page.
  using loomhaven::testing::FailingVfs;
  // Created after the reference run and alive to the end of the test, so databases opened from
  // here on without naming a VFS go through the failing one.
  const FailingVfs::AsDefault failing_disk;
  // The counter is static and may hold failures from before, so the difference is what gets
  // compared.
  const long failed_before = FailingVfs::writes_failed();
  const fs::path base = root_ / "seq";
  fake.clear_requests();
  // The flag lives in the closure and lets the hook act once; another pause with one page
  // requested would otherwise fail a further write.
  sleeper_.hook = [&fake, armed = false]() mutable {
    // The first page is kept by now, the second not asked for yet.
    if (!armed && page_requests(fake) == 1) {
      // With 0, no write is let through first: the next one fails.
      FailingVfs::fail_one_write_after(0);
      armed = true;
    }
  };
  EXPECT_EQ(next_run(fake, export_into(base)), exit_code::failure);
  sleeper_.hook = nullptr;
  EXPECT_EQ(FailingVfs::writes_failed(), failed_before + 1);
  const std::string said = run_err();
  EXPECT_NE(said.find("磁盘空间不足：本页未写入存档，已保存的内容不受影响"), std::string::npos)
      << said;
  EXPECT_EQ(page_requests(fake), 2u) << "nothing asked after the page not kept";
  // What it wrote is what the archive holds (the first page), sorted as any export is.
  const auto written = export_files(base / account);
  EXPECT_FALSE(written.empty());
  // Writes the folder again from the archive alone. Equal files show that the failed run exported
  // nothing it had not stored.
  Options offline = export_into(base);
  offline.offline = true;
  EXPECT_EQ(next_run(fake, offline), exit_code::success);
  expect_same_files(export_files(base / account), written);

  EXPECT_EQ(next_run(fake, status_of(base)), exit_code::success);
  const std::string held = run_out();
  EXPECT_NE(held.find("，获取 1 页，"), std::string::npos) << held;
  EXPECT_NE(held.find("；失败\n"), std::string::npos) << held;

  fake.clear_requests();
  EXPECT_EQ(next_run(fake, export_into(base)), exit_code::success);
  EXPECT_EQ(requests_with(fake, "10"), 0u) << "no probe on a resume";
  expect_same_files(export_files(base / account), whole);
}

// The service begins to refuse after the first page, and with no patience the run gives up. Status
// must name the gap as page 1 at offset 100, since pages count from 0 and hold 100 items.
TEST_F(ArchiveRun, RefusedWithoutPatienceExitsThreeStatusShowsTheGapAndTheNextRunFillsIt) {
  fakeqzone::FakeQzone fake(account_options());
  fake.start();
  const auto whole = uninterrupted(fake);

  fake.clear_requests();
  // Lets the hook open the busy window once; without it, each later pause would set the window
  // again.
  bool refusing = false;
  sleeper_.hook = [&] {
    if (!refusing && page_requests(fake) >= 1) {
      refusing = true;
      fake.set_busy_window(1, std::chrono::hours(1));
    }
  };
  Options impatient = export_into(root_ / "seq");
  impatient.patience = std::chrono::minutes(0);
  EXPECT_EQ(next_run(fake, impatient), exit_code::refused);
  sleeper_.hook = nullptr;

  EXPECT_EQ(next_run(fake, status_of(root_ / "seq")), exit_code::success);
  const std::string held = run_out();
  EXPECT_NE(held.find(std::string{"账号: "} + account + "\n昵称: 小明\n"), std::string::npos)
      << held;
  EXPECT_NE(held.find("上次运行: 首次获取"), std::string::npos) << held;
  EXPECT_NE(held.find("服务拒绝请求过于频繁，下次从检查点继续"), std::string::npos) << held;
  EXPECT_NE(held.find("尚未获取的范围:\n  完整获取：从第 1 页（偏移 100）起"), std::string::npos)
      << held;

  // A window of zero length ends the refusals, so the resumed run can get the pages from offset
  // 100 on.
  fake.set_busy_window(1, std::chrono::milliseconds(0));
  EXPECT_EQ(next_run(fake, export_into(root_ / "seq")), exit_code::success);
  // Taken now, because the next call of next_run moves the mark from which run_out reads.
  const std::string summary = run_out();
  expect_same_files(export_files(root_ / "seq" / account), whole);

  EXPECT_EQ(next_run(fake, status_of(root_ / "seq")), exit_code::success);
  const std::string complete = run_out();
  EXPECT_NE(complete.find("尚未获取的范围: 无"), std::string::npos) << complete;
  EXPECT_NE(complete.find("上次运行: 续传"), std::string::npos) << complete;
  // Each list's count as the export's summary gave it.
  const std::string says = summary.substr(summary.find("说说列表: "));
  // The line is compared with its line feed, so a count of 5 would not pass for one of 50.
  EXPECT_NE(complete.find(says.substr(0, says.find('\n') + 1)), std::string::npos) << complete;
}

// Deletes the exports but keeps the archive and the pictures, then has the same files written
// offline. The second half offers a base with no archive and one with two, where an account has to
// be named.
TEST_F(ArchiveRun, OfflineWritesTheSameFilesFromTheArchiveWithoutAnyRequest) {
  fakeqzone::FakeQzone fake(account_options());
  fake.start();
  const auto online = uninterrupted(fake, true);
  for (const auto& [name, bytes] : online) fs::remove(root_ / "whole" / account / name);

  fake.clear_requests();
  Options offline = export_into(root_ / "whole", true);
  offline.offline = true;
  // The site goes into a folder of its own, which export_files passes over for want of a matching
  // extension, so the comparison below is unaffected.
  offline.site = true;
  EXPECT_EQ(next_run(fake, offline), exit_code::success);
  EXPECT_TRUE(fake.requests().empty());
  expect_same_files(export_files(root_ / "whole" / account), online);
  EXPECT_TRUE(fs::exists(root_ / "whole" / account / "site" / "index.html"));
  EXPECT_NE(run_out().find("说说列表: "), std::string::npos);

  // Which archive, when there is none or more than one.
  fs::create_directories(root_ / "empty");
  // A copy of the archive under a second number is enough to leave the choice open when no account
  // is given.
  fs::create_directories(root_ / "whole" / "987654321");
  fs::copy_file(root_ / "whole" / account / Archive::file_name,
                root_ / "whole" / "987654321" / Archive::file_name);
  const struct {
    const char* base;
    std::optional<std::string> account;
    int status;
    const char* words;
  } cases[] = {
      {"empty", std::nullopt, exit_code::failure, "下没有找到存档"},
      {"whole", std::nullopt, exit_code::failure, "有多个存档（123456789、987654321）"},
      {"whole", "555", exit_code::failure, "没有找到账号 555 的存档"},
      {"whole", account, exit_code::success, ""},
  };
  for (const auto& c : cases) {
    Options chosen = export_into(root_ / c.base);
    chosen.offline = true;
    chosen.account = c.account;
    EXPECT_EQ(next_run(fake, chosen), c.status) << c.words;
    // An empty text is found in any output, so the last case rests on its exit status.
    EXPECT_NE(run_err().find(c.words), std::string::npos) << c.words;
  }
  EXPECT_TRUE(fake.requests().empty());
}

// Collects the login's values as the double gave and received them, then looks for their bytes in
// the archive's files.
TEST_F(ArchiveRun, NoLoginSecretIsEverStoredInTheArchive) {
  fakeqzone::FakeQzone fake(account_options());
  fake.start();
  EXPECT_EQ(run(fake, export_into(root_)), exit_code::success);

  std::vector<std::string> secrets;
  for (const auto& [name, value] : fake.login_cookies()) {
    // The account number is no secret: the archive is named by it.
    if (name != "uin" && name != "p_uin") secrets.push_back(value);
  }
  // Computed from p_skey, so looking for the cookie values alone would not notice it.
  secrets.push_back(std::to_string(bkn(fake.login_cookies().at("p_skey"))));  // g_tk
  for (const auto& r : fake.requests()) {
    if (const auto qrsig = r.cookies.find("qrsig"); qrsig != r.cookies.end()) {
      secrets.push_back(qrsig->second);
    }
  }
  // With too few values collected, the loop below would pass having checked next to nothing.
  ASSERT_GE(secrets.size(), 4u);
  std::string stored;
  for (const auto& entry : fs::directory_iterator(account_folder())) {
    // SQLite's side files, such as -wal and -journal, carry the database's name with an ending,
    // and a value could be left in them too.
    if (entry.path().filename().string().starts_with(Archive::file_name)) {
      stored += read_file(entry.path());
    }
  }
  ASSERT_FALSE(stored.empty());
  for (const std::string& secret : secrets) {
    // A value of two or three bytes could occur in the files by chance.
    ASSERT_GE(secret.size(), 4u);
    EXPECT_EQ(stored.find(secret), std::string::npos) << "a login secret is in the archive";
  }
}

// A program that holds an archive open until it is let go.
class ArchiveHolder {
 public:
  // Starts the child with pipes on its standard input and output, then waits until it reports or
  // ends. A failed pipe or fork leaves held() false, which the test asserts on.
  explicit ArchiveHolder(const fs::path& file) {
    int to_child[2], from_child[2];
    if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) return;
    pid_ = ::fork();
    // The child closes the pipe ends it does not use; if it kept the write end of its own input,
    // it would not see that input end when the parent closes its side. _exit leaves without
    // running the exit handlers copied from the test process.
    if (pid_ == 0) {
      ::dup2(to_child[0], 0);
      ::dup2(from_child[1], 1);
      ::close(to_child[1]);
      ::close(from_child[0]);
      ::execl(LOOMHAVEN_ARCHIVE_CHILD, LOOMHAVEN_ARCHIVE_CHILD, "hold", file.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(to_child[0]);
    ::close(from_child[1]);
    // Kept open while the archive is to be held, because closing it is what lets the child go.
    input_ = to_child[1];
    char said[5] = {};
    // If the program cannot be started, the child exits and its output closes with it, so the read
    // returns 0 and does not block for ever.
    held_ = ::read(from_child[0], said, 4) == 4 && std::string_view(said, 4) == "held";
    ::close(from_child[0]);
  }
  // The input is closed before the wait; the other way round, the child would still be holding on
  // and the wait would not return.
  ~ArchiveHolder() {
    if (input_ >= 0) ::close(input_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  // A copy would close the same descriptor and wait for the same process a second time.
  ArchiveHolder(const ArchiveHolder&) = delete;
  ArchiveHolder& operator=(const ArchiveHolder&) = delete;
  bool held() const { return held_; }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  bool held_ = false;
};

// Four files that cannot be used, each in a base folder of its own. The run has to fail and say
// why, leave the file's bytes alone and export nothing.
TEST_F(ArchiveRun, AnArchiveThatCannotBeUsedIsLeftAsItWasAndNothingIsWritten) {
  fakeqzone::FakeQzone fake(account_options());
  fake.start();
  uninterrupted(fake);
  const fs::path good = root_ / "whole" / account / Archive::file_name;

  const struct {
    const char* name;
    std::function<void(const fs::path& file)> make;
    const char* words;
  } cases[] = {
      {"not SQLite", [](const fs::path& file) { std::ofstream(file) << "这不是数据库\n"; },
       "不是 SQLite 数据库"},
      {"newer schema",
       [&good](const fs::path& file) {
         // A good copy with user_version one above the current is taken for a newer schema. The
         // connection closes with the lambda, before the bytes are read for the comparison.
         fs::copy_file(good, file);
         sqlite::Database db(file.string(), SQLITE_OPEN_READWRITE);
         db.execute("PRAGMA user_version = " +
                    std::to_string(archive_schema::current_version() + 1));
       },
       "更新版本"},
      {"damaged",
       [&good](const fs::path& file) {
         // The first 4096 bytes stay, SQLite's header among them, so the file is still recognised
         // as a database and reported as damaged. The rest gets a fixed pattern: byte 4096 becomes
         // 4096 * 7 + 3 = 28675, cut down to 3.
         std::string bytes = read_file(good);
         for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
         std::ofstream(file, std::ios::binary) << bytes;
       },
       "已损坏"},
      {"held by another program", [&good](const fs::path& file) { fs::copy_file(good, file); },
       "存档正被另一个程序使用"},
  };
  for (const auto& c : cases) {
    const fs::path base = root_ / c.name;
    const fs::path file = base / account / Archive::file_name;
    fs::create_directories(file.parent_path());
    c.make(file);
    // Read before the holder and the run start, so a change made by either would show.
    const std::string before = read_file(file);
    // Declared inside the loop, so a holder keeps the file open through the checks and lets go
    // when the round ends.
    std::optional<ArchiveHolder> holder;
    // Compared through a string_view, because == on two char pointers compares addresses.
    if (std::string_view{c.name} == "held by another program") {
      holder.emplace(file);
      ASSERT_TRUE(holder->held());
    }
    EXPECT_EQ(next_run(fake, export_into(base)), exit_code::failure) << c.name;
    EXPECT_NE(run_err().find(c.words), std::string::npos) << c.name;
    EXPECT_EQ(read_file(file), before) << c.name;
    EXPECT_TRUE(export_files(base / account).empty()) << c.name;
  }
}

// archive_child's export into `base`, held for good at the request for page `page`: the
// pages before it are in the archive, none after. There it is killed.
class HeldExport {
 public:
  // Hands the child the double's origin, the base folder, the clock and the page, and returns once
  // it has printed a line or closed its output.
  HeldExport(const std::string& origin, const fs::path& base, const std::string& clock, int page) {
    // Made before the fork, so the child reaches exec without allocating memory; after a fork,
    // another thread's hold on the allocator's lock could block it for good.
    const std::string page_text = std::to_string(page);
    int from_child[2];
    if (::pipe(from_child) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(from_child[1], 1);
      ::close(from_child[0]);
      ::execl(LOOMHAVEN_ARCHIVE_CHILD, LOOMHAVEN_ARCHIVE_CHILD, "export", origin.c_str(),
              base.c_str(), clock.c_str(), page_text.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(from_child[1]);
    // Read a byte at a time up to the line feed; the loop also ends when the child exits without
    // one.
    std::string said;
    char c = 0;
    while (::read(from_child[0], &c, 1) == 1 && c != '\n') said += c;
    ::close(from_child[0]);
    held_ = said == "before page " + page_text;
  }
  // Ends the child even when an assertion leaves the test early, as it would otherwise stay held.
  ~HeldExport() { kill(); }
  HeldExport(const HeldExport&) = delete;
  HeldExport& operator=(const HeldExport&) = delete;

  // Whether it said it is held where it was asked to be.
  bool held() const { return held_; }
  // SIGKILL; true when that is what ended it.
  bool kill() {
    // Makes a second call, such as the destructor's, harmless. It also keeps -1 from ::kill, where
    // it stands for every process the caller may signal.
    if (pid_ <= 0) return false;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Once waitpid has collected the child, its number may go to another process and must not be
    // signalled again.
    pid_ = -1;
    // False if the child had already ended by itself, for instance with 127 after a failed exec.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t pid_ = -1;
  bool held_ = false;
};

// SIGKILL leaves the process no chance to tidy up, so the next run finds what was committed page
// by page and nothing more.
TEST_F(ArchiveRun, AnExportKilledAtALaterPageIsResumedByTheNextRun) {
  fakeqzone::FakeQzone fake(account_options());
  fake.start();
  const auto whole = uninterrupted(fake);
  // The child's clock stands where the fixture's does, so that dates without a year read
  // alike.
  const DateTime now = clock_.now_local();
  // The numbers are joined without leading zeros: five past nine is written 9:5.
  const std::string clock_text = std::to_string(now.year) + "-" + std::to_string(now.month) + "-" +
                                 std::to_string(now.day) + " " + std::to_string(now.hour) + ":" +
                                 std::to_string(now.minute);

  for (const int page : later_pages) {
    SCOPED_TRACE("killed before page " + std::to_string(page));
    const fs::path base = root_ / ("seq" + std::to_string(page));
    fs::create_directories(base);
    fake.clear_requests();
    {
      // The kill is called by name so that its result can be checked; the destructor then finds no
      // process left to end.
      HeldExport child(fake.origin(), base, clock_text, page);
      ASSERT_TRUE(child.held());
      ASSERT_TRUE(child.kill());
    }
    // Pages count from 0, so a child held before page 2 has asked for pages 0 and 1, which makes
    // two requests; the held one has not gone out.
    EXPECT_EQ(page_requests(fake), static_cast<std::size_t>(page));

    EXPECT_EQ(next_run(fake, status_of(base)), exit_code::success);
    // Every page before the kill was kept, and none after it.
    const std::string held = run_out();
    EXPECT_NE(held.find("，获取 " + std::to_string(page) + " 页，"), std::string::npos) << held;
    EXPECT_NE(held.find("未正常结束（进程被终止或断电），下次从检查点继续"), std::string::npos);
    fake.clear_requests();
    EXPECT_EQ(next_run(fake, export_into(base)), exit_code::success);
    EXPECT_EQ(requests_with(fake, "10"), 0u) << "no probe on a resume";
    expect_same_files(export_files(base / account), whole);
  }
}

}  // namespace
}  // namespace loomhaven::cli
