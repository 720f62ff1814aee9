// The login poller's loop, against a scripted service.
#include "service/login_poller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "service/qr_state_holder.h"
#include "support/service_fixture.h"

namespace loomhaven {
namespace {

using testing::ScriptedHttp;

// Compares the path alone, so the query string of a poll does not get in the way.
bool path_ends(const HttpRequest& r, std::string_view tail) {
  return testing::split_url(r.url).path.ends_with(tail);
}

struct PollerCase {
  const char* name;
  std::vector<std::string> answers;  // one poll answer per cycle
  std::size_t polls;                 // polls made before the poller stopped
  std::string final_text;
};

// Each PollerCase becomes a test of its own, with a fresh fixture and session.
class PollerTest : public ::testing::TestWithParam<PollerCase> {};

// Traces the loop by what it leaves in three places: the requests, the INFO reports and the waits.
// In the "expired" case the reports are the waiting, not expired and authenticating texts; the
// expired text reaches only the view, because the loop ends before another cycle could report it.
TEST_P(PollerTest, PollsEachCycleUntilAFinalText) {
  const PollerCase& c = GetParam();
  testing::ServiceFixture f;
  std::size_t next = 0;
  f.http.set_handler([&](const HttpRequest& r) {
    EXPECT_TRUE(path_ends(r, "/ptqrlogin")) << r.url;
    // Beyond the scripted answers the service keeps saying the code is still good, so the loop can
    // end only by a final answer and not because the script ran out.
    return ScriptedHttp::ok(next < c.answers.size() ? c.answers[next++]
                                                    : "ptuiCB('66','0','','0','二维码未失效。')");
  });
  // Without a qrsig the poller sends nothing, as a later test shows, so it has to be set before
  // the loop starts.
  f.session.set_qrsig("abc");
  QrStateHolder view;
  int logins = 0;
  run_login_poller(f.ctx, view, [&] { ++logins; });

  EXPECT_EQ(f.http.count(), c.polls);
  EXPECT_EQ(view.status_text(), c.final_text);
  // None of these answers completes a login, so the callback must not run even when the final
  // state is reached.
  EXPECT_EQ(logins, 0);
  // Each cycle reports the text it found, then polls, then waits its period.
  const auto infos = f.status.messages(status::info);
  ASSERT_EQ(infos.size(), c.polls);
  EXPECT_EQ(infos.front(), "二维码状态：等待扫描");
  // There are as many waits as polls: the period is waited out after the final answer too, before
  // the loop checks whether to stop.
  EXPECT_EQ(f.sleeper.waits(),
            std::vector<std::chrono::milliseconds>(c.polls, std::chrono::seconds(2)));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PollerTest,
    ::testing::Values(PollerCase{"expired",
                                 {"ptuiCB('66','0','','0','二维码未失效。')",
                                  "ptuiCB('67','0','','0','二维码认证中。')",
                                  "ptuiCB('65','0','','0','二维码已失效。')"},
                                 3,
                                 "二维码状态：已失效"},
                      PollerCase{"refused",
                                 {"ptuiCB('68','0','','0','本次登录已被拒绝')"},
                                 1,
                                 "二维码状态：已拒绝"},
                      PollerCase{"unknown answers keep the text",
                                 {"???", "ptuiCB('65','0','','0','二维码已失效。')"},
                                 2,
                                 "二维码状态：已失效"}),
    [](const auto& param_info) {
      // GoogleTest accepts only letters, digits and underscores in a parameterized test's name, so
      // the spaces of the readable case names are replaced.
      std::string name = param_info.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// The poll's answer carries a check_sig address, and the request to it brings the p_skey cookie
// that a usable login needs. The handler treats any path other than the poll's as that check.
TEST(LoginPoller, ACompletedLoginRunsTheSequenceOnThePollersThread) {
  testing::ServiceFixture f;
  f.http.set_handler([](const HttpRequest& r) {
    if (path_ends(r, "/ptqrlogin")) {
      HttpResponse answer = ScriptedHttp::ok(
          "ptuiCB('0','0','http://x/check_sig?ptsigx=SIG&s_url=y','0','登录成功！', 'Bob')");
      answer.cookies = {{"uin", "o0012345"}, {"superkey", "k"}};
      return answer;
    }
    // The cookies come with the redirect itself. The total of two requests below shows that the
    // redirect is not fetched as well.
    HttpResponse check = ScriptedHttp::ok("", "", 302);
    check.cookies = {{"uin", "o0012345"}, {"p_skey", "key"}};
    return check;
  });
  f.session.set_qrsig("abc");
  QrStateHolder view;
  // A default id belongs to no thread, so the comparison below also fails if the callback never
  // ran.
  std::thread::id ran_on;
  run_login_poller(f.ctx, view, [&] { ran_on = std::this_thread::get_id(); });
  EXPECT_TRUE(ran_on == std::this_thread::get_id());
  EXPECT_EQ(view.status_text(), "二维码状态：已登录");
  EXPECT_TRUE(f.session.has_user_cookies());
  // The poller ends at the check after the sequence: one poll, one check, one wait.
  EXPECT_EQ(f.http.count(), 2u);
  EXPECT_EQ(f.sleeper.waits().size(), 1u);
}

// No qrsig is set, so each cycle reports its text and sleeps but sends nothing. An endless loop is
// avoided by a sleeper that cancels on its third call.
TEST(LoginPoller, WithoutACodeItWaitsInsteadOfPolling) {
  testing::ServiceFixture f;
  f.http.set_handler(
      [](const HttpRequest&) -> HttpResponse { throw HttpError("no request expected"); });
  QrStateHolder view;
  // Three cycles, then the page goes away.
  class StopAfter final : public Sleeper {
   public:
    explicit StopAfter(Cancellation& c) : cancel_(c) {}
    bool sleep_for(std::chrono::milliseconds, const Cancellation&) override {
      if (++cycles == 3) cancel_.cancel();
      // False tells the poller that the wait was cut short by a cancel, as the third call does
      // here.
      return !cancel_.cancelled();
    }
    int cycles = 0;

   private:
    // A reference of its own is needed because sleep_for receives the cancellation as const and
    // could not cancel through it.
    Cancellation& cancel_;
  } sleeper(f.cancel);
  // Built by hand from the fixture's parts so that the special sleeper takes the place of the
  // recording one; the cancellation must be the one the sleeper cancels.
  ServiceContext ctx{f.http,  f.session, f.state,  f.status, f.endpoints,
                     f.clock, sleeper,   f.cancel, false};
  run_login_poller(ctx, view, [] {});
  EXPECT_EQ(sleeper.cycles, 3);
  EXPECT_EQ(f.http.count(), 0u);
  EXPECT_EQ(f.status.messages(status::info).size(), 3u);
}

// The poller's loop goes on for the first three states and ends at the last three. A state added
// to QrState needs a decision here, since a final one wrongly marked would keep the poller asking
// about a dead code.
TEST(LoginPoller, EachStateHasItsTextAndOnlySpentCodesAreFinal) {
  const struct {
    QrState state;
    const char* text;
    bool final;
  } cases[] = {
      {QrState::new_code, "二维码状态：等待扫描", false},
      {QrState::waiting, "二维码状态：未失效", false},
      {QrState::scanning, "二维码状态：认证中", false},
      {QrState::expired, "二维码状态：已失效", true},
      {QrState::refused, "二维码状态：已拒绝", true},
      {QrState::logged_in, "二维码状态：已登录", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qr_status_text(c.state), c.text);
    EXPECT_EQ(is_final(c.state), c.final) << c.text;
  }
}

}  // namespace
}  // namespace loomhaven
