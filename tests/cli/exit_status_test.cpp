// The exit status of every way a run of loomhaven-cli can end, with the line that tells
// the user why.
#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "archive/archive.h"
#include "cli_fixture.h"
#include "support/failing_vfs.h"

namespace loomhaven::cli {
namespace {

namespace fs = std::filesystem;
using fakeqzone::FakeQzone;
using testing::CliRun;

// The part is matched anywhere in the query, so callers include the & on both sides to keep
// offset=100 from matching offset=1000.
bool asked(const FakeQzone& fake, const std::string& path, const std::string& part) {
  for (const auto& r : fake.requests_to(path)) {
    if (r.query.find(part) != std::string::npos) return true;
  }
  return false;
}

std::size_t times_asked(const FakeQzone& fake, const std::string& path, const std::string& part) {
  std::size_t n = 0;
  // Each comparison adds 1 when the part is found and 0 otherwise.
  for (const auto& r : fake.requests_to(path)) n += r.query.find(part) != std::string::npos;
  return n;
}

bool asked_for_a_picture(const FakeQzone& fake) {
  for (const auto& r : fake.requests()) {
    if (r.path.starts_with("/pic/")) return true;
  }
  return false;
}

// Runs the program itself; its exit status, with standard error in `err`.
int run_program(const std::string& arguments, const fs::path& err) {
  // The output folder is not involved here: standard error goes to the file and standard output is
  // thrown away.
  const std::string command =
      std::string{LOOMHAVEN_CLI_PROGRAM} + " " + arguments + " 2>" + err.string() + " >/dev/null";
  const int status = std::system(command.c_str());
  // std::system gives a wait status, which has to be unpacked. A program ended by a signal has no
  // exit status; -1 stands for that and can equal no real one, which lies between 0 and 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Raises a cancellation once `ready` holds, as a second press of Ctrl-C would.
class Interrupter {
 public:
  // The condition is called on the new thread while the run goes on in the test's own, so it may
  // use only what can be read from both.
  Interrupter(std::function<bool()> ready, std::vector<Cancellation*> presses)
      : thread_([this, ready = std::move(ready), presses = std::move(presses)] {
          // Either condition ends the wait, and the presses are raised in both cases. An object
          // destroyed before its condition held therefore still cancels.
          while (!done_.load() && !ready())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          for (Cancellation* press : presses) press->cancel();
        }) {}
  ~Interrupter() {
    // The flag must be set before the join; otherwise a condition that never holds would keep the
    // thread, and so the test, waiting forever.
    done_.store(true);
    thread_.join();
  }
  // The thread holds a pointer to this object, so a copy would leave it looking at the wrong flag.
  Interrupter(const Interrupter&) = delete;
  Interrupter& operator=(const Interrupter&) = delete;

 private:
  // Members are built in the order they are declared. The flag must stay above the thread, which
  // reads it as soon as it starts.
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// A page of the harvest, not one of the probe's single-item requests.
std::string page_at(int offset) {
  // For 100 this gives "&offset=100&set=0&count=100&". It must follow the order of the harvest's
  // query exactly, or the hooks that wait for a page never act.
  return "&offset=" + std::to_string(offset) + "&set=0&count=100&";
}

// Declared early because the two types need each other: a case takes the fixture as an argument,
// and the fixture takes a case as its parameter.
class ExitStatus;

// One way for a run to end. The function prepares the fault, does the run and returns its status;
// the test body then compares the status and looks for the text.
struct Case {
  const char* name;
  int status;
  const char* says;  // on standard error
  // Runs the case: the exit status.
  std::function<int(ExitStatus&, FakeQzone&)> run;
};

// The cases are plain lambdas outside the class and cannot reach the protected members of CliRun,
// so these public methods pass them on.
class ExitStatus : public CliRun, public ::testing::WithParamInterface<Case> {
 public:
  int run_with(FakeQzone& fake, const Options& options) { return run(fake, options); }
  const fs::path& root() const { return root_; }
  fs::path folder_of_account() const { return account_folder(); }
  testing::HookSleeper& sleeper() { return sleeper_; }
  Cancellation& first_press() { return stop_harvest_; }
  Cancellation& second_press() { return stop_downloads_; }
  std::FILE* err_file() { return err_file_; }
  std::string said() { return err_text(); }
};

const Options json_only{.output = std::nullopt, .formats = {ExportFormat::json}};

const Case cases[] = {
    {"WholeRun", exit_code::success, "获取成功！",
     [](ExitStatus& t, FakeQzone& fake) { return t.run_with(fake, json_only); }},
    {"BadArguments", exit_code::bad_arguments, "用法: loomhaven-cli",
     [](ExitStatus& t, FakeQzone&) {
       // The fixture's run takes options that are already parsed, so a bad word can only be tested
       // through the program itself. Its standard error is then copied into the fixture's file,
       // where the test body looks for the message.
       const int status = run_program("export --formats pdf", t.root() / "err.txt");
       const std::string said = testing::read_file(t.root() / "err.txt");
       std::fwrite(said.data(), 1, said.size(), t.err_file());
       return status;
     }},
    {"NoQrCode", exit_code::failure, "无法获取登录二维码",
     [](ExitStatus& t, FakeQzone& fake) {
       // The service is started by the test body and stopped again here, so the request for the
       // code finds nobody listening.
       fake.stop();
       return t.run_with(fake, json_only);
     }},
    {"FailedLogin", exit_code::failure, "登录失败",
     [](ExitStatus& t, FakeQzone& fake) {
       fake.set_profile_body(std::string{"not json"});
       return t.run_with(fake, json_only);
     }},
    {"LostPage", exit_code::failure, "获取完成，但有 1 页获取失败",
     [](ExitStatus& t, FakeQzone& fake) {
       // The hook is called at every wait and keeps its flag between calls, hence mutable. Page 0
       // has been asked for by then, so the single fault falls on a later feed request, and the
       // flag keeps a second page from being lost: the message counts exactly one.
       t.sleeper().hook = [&fake, lost = false]() mutable {
         if (!lost && asked(fake, fake.feed_path(), page_at(0))) {
           fake.set_feed_fault(fakeqzone::FeedFault::empty_text, 1);
           lost = true;
         }
       };
       return t.run_with(fake, json_only);
     }},
    {"PageNotKept", exit_code::failure, "磁盘空间不足：本页未写入存档",
     [](ExitStatus& t, FakeQzone& fake) {
       using loomhaven::testing::FailingVfs;
       // Declared before the run and alive until the case returns, so it spans all of the run's
       // work with the archive.
       const FailingVfs::AsDefault failing_disk;
       // Full for a moment at the first write of the second page.
       t.sleeper().hook = [&fake, armed = false]() mutable {
         if (!armed && asked(fake, fake.feed_path(), page_at(0))) {
           FailingVfs::fail_one_write_after(0);
           armed = true;
         }
       };
       return t.run_with(fake, json_only);
     }},
    {"Refusals", exit_code::refused, "获取失败，换个时间再来吧",
     [](ExitStatus& t, FakeQzone& fake) {
       // No flag is needed here: the refusals are meant to last, so setting them again at later
       // waits does no harm.
       t.sleeper().hook = [&fake] {
         if (asked(fake, fake.feed_path(), page_at(0))) {
           fake.set_feed_fault(fakeqzone::FeedFault::status_500, -1);
         }
       };
       return t.run_with(fake, json_only);
     }},
    {"LoginExpired", exit_code::login_needed, "需要扫码登录",
     [](ExitStatus& t, FakeQzone& fake) {
       // The login expires after one more feed request: the second page comes, the third
       // is answered as to a logged-out caller.
       t.sleeper().hook = [&fake, set = false]() mutable {
         if (!set && asked(fake, fake.feed_path(), page_at(0))) {
           fake.set_logged_out_after(1);
           set = true;
         }
       };
       const int status = t.run_with(fake, json_only);
       // Exactly one request: the page answered as to a logged-out caller must not be tried again.
       EXPECT_EQ(times_asked(fake, fake.feed_path(), page_at(200)), 1u);
       // Reading starts from the beginning of the file each time, so the test body can still find
       // its text afterwards.
       const std::string said = t.said();
       EXPECT_NE(said.find("登录已过期，请重新扫码登录"), std::string::npos);
       EXPECT_EQ(said.find("获取成功！"), std::string::npos);
       // What came is written, and the archive keeps its place for the next run.
       EXPECT_TRUE(fs::exists(t.folder_of_account() / "123456789_说说列表_data.json"));
       Archive archive(Archive::file_in(t.folder_of_account()));
       EXPECT_EQ(archive.last_run()->outcome, HarvestOutcome::login_expired);
       // The pages at 0 and 100 were kept and the one at 200 was not, so the next run has to begin
       // at 200.
       EXPECT_EQ(archive.open_walks().at(0).next_offset, 200);
       return status;
     }},
    {"InterruptAfterRefusals", exit_code::failure, "已中断",
     [](ExitStatus& t, FakeQzone& fake) {
       t.sleeper().hook = [&t, &fake] {
         if (asked(fake, fake.feed_path(), page_at(0))) {
           fake.set_feed_fault(fakeqzone::FeedFault::status_500, -1);
         }
         // Four attempts at the second page refused: the harvest has given up ("请求频繁")
         // and waits before its last attempt, when Ctrl-C comes.
         if (times_asked(fake, fake.feed_path(), page_at(100)) >= 4) t.first_press().cancel();
       };
       // No patience: the first refused round is the last one.
       const int status =
           t.run_with(fake, Options{.formats = {ExportFormat::json}, .patience = {}});
       // Still four after the run: the interruption came during the wait, and the last attempt was
       // never sent.
       EXPECT_EQ(times_asked(fake, fake.feed_path(), page_at(100)), 4u);
       EXPECT_NE(t.said().find("请求频繁，换个时间再试吧"), std::string::npos);
       return status;
     }},
    {"OutputFolderCannotBeMade", exit_code::failure, "无法创建输出目录",
     [](ExitStatus& t, FakeQzone& fake) {
       // A regular file stands where a parent folder is needed, so "plain/out" cannot be created
       // whatever the user's rights are.
       std::ofstream(t.root() / "plain") << "a file";
       const int status = t.run_with(fake, Options{.output = (t.root() / "plain" / "out").string(),
                                                   .formats = {ExportFormat::json}});
       // The folder has to be tried before the login starts, so the user is told of the problem
       // without scanning first.
       EXPECT_TRUE(fake.requests_to("/ptqrshow").empty()) << "a code to scan for nothing";
       return status;
     }},
    {"NoArchiveToReadOffline", exit_code::failure, "下没有找到存档",
     [](ExitStatus& t, FakeQzone& fake) {
       Options offline = json_only;
       offline.output = t.root().string();
       offline.offline = true;
       const int status = t.run_with(fake, offline);
       // Reading offline must not touch the network, even when there is nothing to read.
       EXPECT_TRUE(fake.requests().empty());
       return status;
     }},
    {"NoArchiveForStatus", exit_code::failure, "下没有找到存档",
     [](ExitStatus& t, FakeQzone& fake) {
       Options status = json_only;
       status.command = Command::status;
       status.output = t.root().string();
       return t.run_with(fake, status);
     }},
    {"SecondCtrlC", exit_code::failure, "已中断",
     [](ExitStatus& t, FakeQzone& fake) {
       // The stall of 60 seconds is far longer than the 20 seconds allowed below, so the case
       // passes only if the second press cuts the wait short.
       fake.set_picture_fault(fakeqzone::PictureFault::stall, std::chrono::seconds(60));
       // Ctrl-C after the first page, and again while a picture keeps the export waiting.
       t.sleeper().hook = [&t, &fake] {
         if (asked(fake, fake.feed_path(), page_at(0))) t.first_press().cancel();
       };
       const auto started = std::chrono::steady_clock::now();
       int status = 0;
       {
         // The inner block ends the helper thread right after the run, before the checks and while
         // the service double it reads from still exists.
         const Interrupter again([&fake] { return asked_for_a_picture(fake); },
                                 {&t.second_press()});
         status = t.run_with(fake, Options{.output = std::nullopt,
                                           .formats = {ExportFormat::json, ExportFormat::html}});
       }
       EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20))
           << "the stalled picture was waited for";
       // The page is still written although its picture never arrived.
       EXPECT_TRUE(fs::exists(t.root() / "123456789" / "123456789_说说列表_data.html"));
       return status;
     }},
};

TEST_P(ExitStatus, GivesItsStatusAndSaysWhy) {
  const Case& c = GetParam();
  // With 250 items the harvest has pages at 0, 100 and 200. The cases count on these three, so
  // fewer items would leave some faults with no page to fall on.
  FakeQzone fake({.items = 250, .seed = 3, .qr_success_after = 1});
  fake.start();
  EXPECT_EQ(c.run(*this, fake), c.status);
  const std::string said = err_text();
  EXPECT_NE(said.find(c.says), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Endings, ExitStatus, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           // The name becomes part of the test's name, so it must be unique and
                           // made of letters and digits. The fixture builds its folder from that
                           // name, which gives each case a folder of its own.
                           return std::string{param.param.name};
                         });

}  // namespace
}  // namespace loomhaven::cli
