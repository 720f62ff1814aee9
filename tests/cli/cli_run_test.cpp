// Whole runs of the command-line exporter against the service double: the files it
// writes and the exit status it gives.
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <regex>

#include "cli_fixture.h"

namespace loomhaven::cli {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::read_file;

// These titles are part of the file names, as in 123456789_说说列表_data.json, so they must match the
// exporter's own letter for letter.
const char* const kTitles[] = {"说说列表", "留言列表", "好友列表", "转发列表", "其他列表"};

TEST_F(CliRun, WholeRunWritesEveryListInEveryFormatAndPrintsTheSummary) {
  fakeqzone::FakeQzone fake({.items = 150, .seed = 7, .qr_success_after = 2});
  fake.start();
  // A link planted where the code's picture goes: replaced, never written through.
  const fs::path victim = root_ / "victim.txt";
  // The unnamed stream is closed at the end of this statement, so the text is on disk before the
  // run starts.
  std::ofstream(victim) << "mine";
  fs::create_symlink(victim, root_ / "qr.png");
  std::atomic<bool> seen_private{false};
  // The picture exists only while the login lasts, so it has to be looked at from inside the run.
  // The sleeper calls this at each wait, and one good sighting is enough.
  sleeper_.hook = [&] {
    struct stat info {};
    // lstat looks at the link itself. With stat, a link left in place would pass for the regular
    // file it points to. The mask 0777 keeps the permission bits, which must be exactly 0600: read
    // and write for the owner, nothing for others.
    if (::lstat((root_ / "qr.png").c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_mode & 0777) == 0600) {
      seen_private = true;
    }
  };

  EXPECT_EQ(run(fake, Options{}), exit_code::success);
  EXPECT_TRUE(seen_private) << "the code's picture, 0600, while the login lasts";
  EXPECT_EQ(read_file(victim), "mine");
  // symlink_status does not follow links, so even a link with no target would be found here.
  EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "qr.png"))) << "gone once logged in";

  const std::string err = err_text();
  EXPECT_NE(err.find("二维码状态：等待扫描"), std::string::npos);
  EXPECT_NE(err.find("获取成功！"), std::string::npos);
  EXPECT_NE(err.find("\u2588"), std::string::npos) << "the code is drawn";

  for (const char* title : kTitles) {
    // Html is left out of this loop because not every list gets such a page: the checks below want
    // one for 说说列表 and none for 好友列表.
    for (const char* ext : {"json", "xlsx", "md"}) {
      const fs::path file = account_folder() / (std::string{"123456789_"} + title + "_data." + ext);
      EXPECT_TRUE(fs::exists(file)) << file;
    }
  }
  const std::string says = read_file(account_folder() / "123456789_说说列表_data.json");
  EXPECT_NE(says.find("\"username\": \"小明\""), std::string::npos);
  EXPECT_TRUE(fs::exists(account_folder() / "123456789_说说列表_data.html"));
  EXPECT_FALSE(fs::exists(account_folder() / "123456789_好友列表_data.html"));
  EXPECT_FALSE(fs::is_empty(account_folder() / "images"));
  // The picture downloads' progress, ending with all of them done.
  std::smatch done;
  // The \1 repeats the first number, so the text matches only where both sides of the slash agree:
  // 12/12 does, 3/12 does not. The check that follows rules out 0/0.
  ASSERT_TRUE(std::regex_search(err, done, std::regex("说说列表 · 图片 ([0-9]+)/\\1 · "))) << err;
  EXPECT_GT(std::stoi(done[1]), 0);

  const std::string out = out_text();
  EXPECT_NE(out.find("说说列表: "), std::string::npos);
  EXPECT_NE(out.find("好友交互排行榜:\n  1. @"), std::string::npos);
  EXPECT_EQ(out.find("[INFO]"), std::string::npos) << "reports stay on standard error";
}

TEST_F(CliRun, RefusalsStopTheHarvestButWhatCameIsWrittenWithStatusThree) {
  fakeqzone::FakeQzone fake({.items = 250, .seed = 3, .qr_success_after = 1});
  fake.start();
  const std::string feed = fake.feed_path();
  bool refusing = false;
  // Once the first page of 100 has been asked for, the service refuses everything.
  sleeper_.hook = [&] {
    // Once the fault is set there is nothing left to look for, so later waits skip the search
    // through the requests.
    if (refusing) return;
    for (const auto& r : fake.requests_to(feed)) {
      // The count tells a page of the harvest from the smaller requests made before it, which must
      // still be answered.
      if (r.query.find("&count=100&") != std::string::npos) {
        fake.set_feed_fault(fakeqzone::FeedFault::status_500, -1);
        refusing = true;
        return;
      }
    }
  };

  EXPECT_EQ(run(fake, Options{.output = std::nullopt, .formats = {ExportFormat::json}}),
            exit_code::refused);

  const std::string err = err_text();
  EXPECT_NE(err.find("请求频繁，换个时间再试吧"), std::string::npos);
  EXPECT_NE(err.find("获取失败，换个时间再来吧"), std::string::npos);
  std::size_t written = 0;
  for (const char* title : kTitles) {
    const std::string json =
        read_file(account_folder() / (std::string{"123456789_"} + title + "_data.json"));
    // A list with nothing in it still gets its file, holding "[]". An empty string would mean that
    // the file is missing, since read_file gives no error.
    ASSERT_FALSE(json.empty()) << title;
    if (json != "[]") ++written;
  }
  EXPECT_GT(written, 0u) << "the first page's items are written";
  EXPECT_FALSE(fs::exists(account_folder() / "123456789_说说列表_data.md"));
}

TEST_F(CliRun, InterruptedHarvestStillWritesWhatWasGathered) {
  fakeqzone::FakeQzone fake({.items = 300, .seed = 5, .qr_success_after = 1});
  fake.start();
  const std::string feed = fake.feed_path();
  sleeper_.hook = [&] {
    for (const auto& r : fake.requests_to(feed)) {
      // The hook runs before the sleeper looks at the cancellation, so a wait on this one already
      // reports the stop that was raised during it.
      if (r.query.find("&offset=100&") != std::string::npos) stop_harvest_.cancel();
    }
  };

  EXPECT_EQ(run(fake, Options{.output = std::nullopt,
                              .formats = {ExportFormat::json, ExportFormat::markdown}}),
            exit_code::failure);

  EXPECT_NE(err_text().find("已中断"), std::string::npos);
  std::size_t items = 0;
  for (const char* title : kTitles) {
    const std::string json =
        read_file(account_folder() / (std::string{"123456789_"} + title + "_data.json"));
    ASSERT_FALSE(json.empty()) << title;
    // This counts lists that are not empty, not single items.
    items += json == "[]" ? 0 : 1;
  }
  EXPECT_GT(items, 0u);
  bool asked_beyond = false;
  for (const auto& r : fake.requests_to(feed)) {
    // With 300 items a page at offset 200 would be due next, so its absence shows that the harvest
    // stopped rather than ran out.
    asked_beyond |= r.query.find("&offset=200&") != std::string::npos;
  }
  EXPECT_FALSE(asked_beyond) << "no request after the interruption";
}

TEST_F(CliRun, ExpiredCodeEndsWithoutFilesAndStatusOne) {
  fakeqzone::FakeQzone fake(
      {.items = 10, .qr_success_after = 2, .qr_final = fakeqzone::QrState::expired});
  fake.start();

  EXPECT_EQ(run(fake, Options{}), exit_code::failure);

  EXPECT_NE(err_text().find("二维码状态：已失效"), std::string::npos);
  // An expired code ends the run before the account's folder is made, so nothing is left behind.
  EXPECT_FALSE(fs::exists(account_folder()));
  EXPECT_TRUE(out_text().empty());
}

}  // namespace
}  // namespace loomhaven::cli
