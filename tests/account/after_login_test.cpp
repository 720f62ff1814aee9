// The after-login sequence, against a scripted service.
#include "account/after_login.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "support/recording_harvest.h"
#include "support/recording_sinks.h"
#include "support/scripted_http.h"

namespace loomhaven {
namespace {

using testing::CountingSleeper;
using testing::FixedClock;
using testing::RecordingStatus;
using testing::ScriptedHttp;

// All service addresses share one local base, so the tests can spell out the exact URLs they
// expect, while ScriptedHttp gives the answers.
const Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:9");

// The login page and the user box, with the harvest's events in the same list.
class RecordingPage final : public testing::RecordingHarvest, public LoginPageView, public UserBox {
 public:
  HarvestListener& show_login_content() override {
    events.emplace_back("progress view");
    return *this;
  }
  void set_avatar(const std::string& url) override { events.push_back("avatar " + url); }
  void set_name(const std::string& name) override { events.push_back("name " + name); }
  // Refreshing leaves no event, so it cannot disturb the order the tests check.
  void refresh() override {}
};

bool path_ends(const HttpRequest& r, std::string_view tail) {
  // Without a query, find gives npos and substr keeps the whole URL, so both forms compare by the
  // end of their path.
  const std::string path = r.url.substr(0, r.url.find('?'));
  return path.ends_with(tail);
}

// A service whose profile says "Bob" and whose feed is empty.
HttpResponse empty_account(const HttpRequest& r) {
  if (path_ends(r, "fcg_get_vipinfo_mobile")) {
    return ScriptedHttp::ok(R"(_Callback({"code":0,"data":{"nick":"Bob"}});)", "gbk");
  }
  if (path_ends(r, "feeds2_html_pav_all")) return ScriptedHttp::ok("_Callback({});");
  // Any other request fails and names its URL, so no step gets a made-up answer.
  throw HttpError("unexpected request " + r.url);
}

// ctx is built from the members above it, and members are initialised in the order they are
// declared, so it has to stay last.
struct Fixture {
  ScriptedHttp http;
  PageSession session;
  SessionState state;
  RecordingStatus status;
  FixedClock clock{*DateTime::make(2024, 5, 1, 9, 30, 0)};
  CountingSleeper sleeper;
  Cancellation cancel;
  ServiceContext ctx{http, session, state, status, endpoints, clock, sleeper, cancel, false};
};

class LoginFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this suite do not share a folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("login_flow_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short may have left its folder behind, and an old account folder would
    // spoil the checks on what exists.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Both paths are the test's own folder, so the account folder is made inside it and goes away in
  // TearDown.
  PlatformInfo platform() const { return {"Linux", folder_, folder_}; }

  std::filesystem::path folder_;
};

TEST_F(LoginFlowTest, AfterLoginRunsItsStepsInOrder) {
  Fixture f;
  f.http.set_handler(empty_account);
  // The account number is the cookie's value without the leading letter and zeros: o0012345
  // becomes 12345, as the avatar URL and folder name below expect.
  f.session.store_user_cookies_once({{"uin", "o0012345"}, {"p_skey", "key"}});
  RecordingPage page;

  // One object plays all three parts, so the box, the login page and the harvest write to one list
  // and their order can be compared.
  run_after_login(f.ctx, {page, page, page, platform()});
  EXPECT_EQ(page.events.front(), "avatar http://127.0.0.1:9/g?b=qq&nk=12345&s=100");
  // Gives an event's position, or the list's size if it never happened. A missing event on the
  // left of EXPECT_LT therefore fails the check.
  const auto at = [&](const std::string& e) {
    return std::find(page.events.begin(), page.events.end(), e) - page.events.begin();
  };
  EXPECT_LT(at("name Bob"), at("progress view"));
  EXPECT_LT(at("progress view"), at("counting"));
  EXPECT_EQ(at("end"), static_cast<long>(page.events.size()) - 1);
  ASSERT_EQ(page.ends.size(), 1u);
  EXPECT_TRUE(shows_results(page.ends[0]));
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "12345"));
  EXPECT_EQ(f.state.output_folder(), (folder_ / "12345").string());
  EXPECT_EQ(page.stored.at("12345_message_count"), -1);
}

// The account folder is made between the profile request and the progress view. When that fails,
// the sequence stops with one error, and neither the view nor the feed request follows.
TEST_F(LoginFlowTest, AnAccountFolderThatCannotBeUsedEndsTheSequenceBeforeTheFeed) {
  Fixture f;
  std::vector<std::string> paths;
  f.http.set_handler([&paths](const HttpRequest& r) {
    // Noted before answering, so a request that empty_account refuses is counted too.
    paths.push_back(r.url);
    return empty_account(r);
  });
  f.session.store_user_cookies_once({{"uin", "o0012345"}, {"p_skey", "key"}});
  // Where the account's folder belongs stands a file: the folder cannot be made.
  std::ofstream(folder_ / "12345") << "not a folder";
  RecordingPage page;

  run_after_login(f.ctx, {page, page, page, platform()});
  ASSERT_EQ(paths.size(), 1u) << "the profile alone";
  EXPECT_EQ(std::find(page.events.begin(), page.events.end(), "progress view"), page.events.end());
  const auto errors = f.status.messages(status::error);
  // ASSERT, not EXPECT, because errors[0] is read next and an empty list would be read out of
  // bounds.
  ASSERT_EQ(errors.size(), 1u);
  // The report has to name the full path, so the user can see which folder is in the way.
  EXPECT_NE(errors[0].find((folder_ / "12345").string()), std::string::npos) << errors[0];
  // The output folder is not set to a path that could not be made.
  EXPECT_TRUE(f.state.output_folder().empty());
}

// Without p_skey the sequence fails before it sends anything: the request count stays 0, the page
// gets no event and no folder is made.
TEST_F(LoginFlowTest, AFailedProfileEndsTheSequenceWithOneReport) {
  Fixture f;
  f.http.set_handler(empty_account);
  f.session.store_user_cookies_once({{"uin", "o0012345"}});  // no p_skey
  RecordingPage page;

  run_after_login(f.ctx, {page, page, page, platform()});
  const auto errors = f.status.messages(status::error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("登录过程问题：")) << errors[0];
  // Something must follow the fixed opening words, so the report also carries a reason.
  EXPECT_GT(errors[0].size(), std::string_view("登录过程问题：").size());
  EXPECT_TRUE(page.events.empty());
  EXPECT_FALSE(std::filesystem::exists(folder_ / "12345"));
  EXPECT_EQ(f.http.count(), 0u);
}

// The same kind of failure that is otherwise reported stays silent once the login has been
// cancelled, since nobody is waiting for its result.
TEST_F(LoginFlowTest, AnEndedLoginFailsQuietly) {
  Fixture f;
  f.http.set_handler([](const HttpRequest&) -> HttpResponse { throw HttpError("aborted"); });
  f.session.store_user_cookies_once({{"uin", "o0012345"}, {"p_skey", "key"}});
  // Raised before the run, so the request's failure already finds the login ended.
  f.cancel.cancel();
  RecordingPage page;
  run_after_login(f.ctx, {page, page, page, platform()});
  EXPECT_TRUE(f.status.messages(status::error).empty());
  // The lookup failed: the box was not touched, and nothing after it ran.
  EXPECT_TRUE(page.events.empty());
  EXPECT_TRUE(f.state.output_folder().empty());
}

}  // namespace
}  // namespace loomhaven
