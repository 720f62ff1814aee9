// Runs of the command-line exporter with a kept login: kept by --remember, used by
// --account without a QR code, forgotten when it expires, refused for another account.
#include <fstream>

#include "archive/archive.h"
#include "cli_fixture.h"
#include "desktop/kept_login_marker.h"

namespace loomhaven::cli {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::read_file;

// The double logs in as this account: the refusal test below expects the scanned account to be
// reported as 123456789, and the exported file's name begins with it.
const std::string uin = "123456789";

Options json_run(bool remember = false) {
  Options options;
  options.formats = {ExportFormat::json};
  options.remember = remember;
  return options;
}

// Built on json_run with remember left off, so these runs use a login that is already kept and
// don't ask for one to be kept. notify is on because the tests read the outcome from the
// notifier's messages as well.
Options kept_run(bool no_qr = true) {
  Options options = json_run();
  options.account = uin;
  options.no_qr = no_qr;
  options.notify = true;
  return options;
}

std::size_t feed_requests(const fakeqzone::FakeQzone& fake) {
  return fake.requests_to(fake.feed_path()).size();
}

// Keyed by the path relative to the folder, with the whole content as value, so comparing two maps
// finds added, missing and altered files at once. Empty folders don't show up, and a folder that
// doesn't exist throws.
std::map<std::string, std::string> files_below(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), folder).string()] = read_file(entry.path());
    }
  }
  return files;
}

TEST_F(CliRun, ARememberedLoginUpdatesWithoutAQrCodeInAFewRequests) {
  fakeqzone::FakeQzone fake({.items = 30, .seed = 5, .qr_success_after = 1});
  fake.start();
  ASSERT_EQ(run(fake, json_run(/*remember=*/true)), exit_code::success) << err_text();
  ASSERT_TRUE(kept_logins_.holds(uin));
  EXPECT_EQ(kept_logins_.load(uin), fake.login_cookies());
  EXPECT_TRUE(desktop::has_kept_login_marker(account_folder()));
  EXPECT_NE(err_text().find("登录已保存在系统钥匙串中"), std::string::npos);

  // The new items come after the first harvest, and the request log is emptied so that the checks
  // below count the second run alone.
  fake.add_items_on_top(3);
  fake.clear_requests();
  ASSERT_EQ(run(fake, kept_run()), exit_code::success) << err_text();
  EXPECT_TRUE(fake.requests_to("/ptqrshow").empty()) << "no QR code";
  EXPECT_LE(feed_requests(fake), 3U);
  EXPECT_NE(read_file(account_folder() / (uin + "_说说列表_data.json")).find("\"content\""),
            std::string::npos);
  ASSERT_EQ(notifier_.shown().size(), 1U);
  // The first run didn't ask for notifications, so the single message is the second run's: 30
  // items archived before and 3 on top make 33.
  EXPECT_EQ(notifier_.shown()[0], "备份完成：新增 3 条，共 33 条");
}

TEST_F(CliRun, AKeptLoginThatExpiredEndsWithStatusFourBeforeAnyFeedRequest) {
  fakeqzone::FakeQzone fake({.items = 30, .seed = 5, .qr_success_after = 1});
  fake.start();
  ASSERT_EQ(run(fake, json_run(/*remember=*/true)), exit_code::success) << err_text();
  // Taken while the first run's marker still exists, which is why the marker is erased from both
  // maps before they are compared at the end.
  const auto before = files_below(account_folder());

  // Only now, since the first harvest needed a login that works.
  fake.set_logged_out_after(0);
  fake.clear_requests();
  for (const bool no_qr : {true, false}) {
    SCOPED_TRACE(no_qr);
    // Unattended: --no-qr, or no one at a terminal to scan a code.
    interactive_ = false;
    // The pass before ended with the login forgotten. Without storing it anew, the second pass
    // would find none kept and would test a missing login instead of an expired one.
    kept_logins_.store(uin, fake.login_cookies());
    EXPECT_EQ(run(fake, kept_run(no_qr)), exit_code::login_needed);
    EXPECT_EQ(feed_requests(fake), 0U);
    EXPECT_TRUE(fake.requests_to("/ptqrshow").empty());
    EXPECT_FALSE(kept_logins_.holds(uin)) << "the expired login is forgotten";
    EXPECT_FALSE(desktop::has_kept_login_marker(account_folder()));
    // Each pass adds its own message, so the last one is this pass's.
    EXPECT_EQ(notifier_.shown().back(), "登录已过期，请打开 Loomhaven 扫码登录");
  }
  const std::string said = err_text();
  EXPECT_NE(said.find("登录已过期，请重新扫码登录"), std::string::npos);
  auto after = files_below(account_folder());
  after.erase(desktop::kept_login_marker_name);
  auto expected = before;
  expected.erase(desktop::kept_login_marker_name);
  EXPECT_EQ(after, expected) << "the archive and the files stay byte for byte";
}

TEST_F(CliRun, AKeptLoginThatCannotBeCheckedStaysAndTheRunFails) {
  fakeqzone::FakeQzone fake({.items = 30, .seed = 5, .qr_success_after = 1});
  fake.start();
  kept_logins_.store(uin, fake.login_cookies());
  // With the double stopped, the check of the login gets no answer. That doesn't prove the login
  // expired, so the run must end with failure, not login_needed, and must leave the login in the
  // keyring.
  fake.stop();
  EXPECT_EQ(run(fake, kept_run()), exit_code::failure);
  EXPECT_TRUE(kept_logins_.holds(uin));
  EXPECT_NE(err_text().find("无法确认保存的登录"), std::string::npos);
  ASSERT_EQ(notifier_.shown().size(), 1U);
  EXPECT_TRUE(notifier_.shown()[0].starts_with("备份失败："));
}

TEST_F(CliRun, WithoutAKeptLoginNoQrEndsAtOnceAndAnAttendedRunShowsTheCode) {
  fakeqzone::FakeQzone fake({.items = 20, .seed = 5, .qr_success_after = 1});
  fake.start();
  EXPECT_EQ(run(fake, kept_run(/*no_qr=*/true)), exit_code::login_needed);
  EXPECT_TRUE(fake.requests().empty()) << "nothing asked of the service";
  EXPECT_FALSE(fs::exists(account_folder()));

  // The login is still missing; only no_qr differs, so this run may go on to fetch a code.
  EXPECT_EQ(run(fake, kept_run(/*no_qr=*/false)), exit_code::success) << err_text();
  EXPECT_FALSE(fake.requests_to("/ptqrshow").empty());
}

TEST_F(CliRun, AQrLoginByAnotherAccountThanTheOneNamedWritesNothing) {
  fakeqzone::FakeQzone fake({.items = 20, .seed = 5, .qr_success_after = 1});
  fake.start();
  Options other = kept_run(/*no_qr=*/false);
  other.account = "987654321";
  // Asks for the login to be kept, so that the checks at the end mean something: neither the named
  // account nor the scanned one may have a login afterwards.
  other.remember = true;
  EXPECT_EQ(run(fake, other), exit_code::failure);
  EXPECT_NE(err_text().find("扫码登录的账号 123456789 不是 --account 指定的 987654321"),
            std::string::npos);
  EXPECT_EQ(feed_requests(fake), 0U);
  // If something else lies in the root, it is enough that the scanned account got no folder.
  EXPECT_TRUE(fs::is_empty(root_) || !fs::exists(account_folder()));
  EXPECT_FALSE(kept_logins_.holds("987654321"));
  EXPECT_FALSE(kept_logins_.holds(uin));
}

TEST_F(CliRun, WithoutAKeyringRememberSaysSoAndTheRunGoesOn) {
  fakeqzone::FakeQzone fake({.items = 20, .seed = 5, .qr_success_after = 1});
  fake.start();
  kept_logins_.set_available(false);
  EXPECT_EQ(run(fake, json_run(/*remember=*/true)), exit_code::success);
  EXPECT_NE(err_text().find("系统钥匙串不可用，本次登录不会被记住"), std::string::npos);
  EXPECT_TRUE(fs::exists(account_folder() / (uin + "_说说列表_data.json")));
  // The marker follows what was really kept, not what was asked for: the keyring refused, so there
  // must be none.
  EXPECT_FALSE(desktop::has_kept_login_marker(account_folder()));
}

TEST_F(CliRun, ForgetRemovesTheKeptLoginAndItsMarker) {
  fakeqzone::FakeQzone fake({.items = 20, .seed = 5, .qr_success_after = 1});
  fake.start();
  ASSERT_EQ(run(fake, json_run(/*remember=*/true)), exit_code::success);
  Options forget;
  forget.command = Command::forget;
  forget.account = uin;
  EXPECT_EQ(run(fake, forget), exit_code::success);
  EXPECT_FALSE(kept_logins_.holds(uin));
  EXPECT_FALSE(desktop::has_kept_login_marker(account_folder()));
  EXPECT_NE(out_text().find("已忘记 123456789 保存的登录"), std::string::npos);
}

}  // namespace
}  // namespace loomhaven::cli
