#include "service/qr_login.h"
#include "service/qr_state_holder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "service/qr_login_addresses.h"
#include "support/service_fixture.h"

namespace loomhaven {
namespace {

using testing::ScriptedHttp;
using testing::ServiceFixture;
using testing::split_url;

// Its s_url is a bare "x", so the completion test can tell that the signature check takes ptsigx
// from this text but builds s_url itself.
constexpr const char* login_text =
    "ptuiCB('0','0','https://svc.test/check_sig?pttype=1&uin=o0000012345&service=ptqrlogin"
    "&nodirect=0&ptsigx=SIG-1&s_url=x','0','登录成功！', 'nick')";

HttpResponse answer(std::string body, CookieMap cookies = {}, long status = 200) {
  HttpResponse r = ScriptedHttp::ok(std::move(body), "utf-8", status);
  r.cookies = std::move(cookies);
  return r;
}

bool is_path(const HttpRequest& r, std::string_view path) { return split_url(r.url).path == path; }

// The poll answers with `poll`, the signature check with `check` (or throws when absent).
ScriptedHttp::Handler login_service(HttpResponse poll, std::optional<HttpResponse> check) {
  // The handler owns both answers and returns copies, so it can serve several polls in a row with
  // the same content.
  return [poll = std::move(poll), check = std::move(check)](const HttpRequest& r) {
    if (is_path(r, "/ptqrlogin")) return poll;
    if (is_path(r, "/check_sig") && check) return *check;
    throw HttpError("connection refused");
  };
}

// The two sets differ on purpose: the poll's cookies go out with the signature check, and only the
// check's own cookies may end up in the session. The p_skey contains "SECRET" so that a leak into
// a report can be searched for.
const CookieMap poll_cookies{{"uin", "o0000012345"}, {"superuin", "o0000012345"}};
const CookieMap login_cookies{{"uin", "o0000012345"}, {"p_skey", "SECRET-PSKEY"}, {"skey", "K"}};

// Looks for marker strings, so it proves something only in tests whose cookies contain "SECRET" or
// whose code is "QRSIG-VALUE".
void expect_no_secret_reported(const testing::RecordingStatus& status) {
  for (const auto& r : status.reports()) {
    EXPECT_EQ(r.message.find("SECRET"), std::string::npos) << r.message;
    EXPECT_EQ(r.message.find("QRSIG-VALUE"), std::string::npos) << r.message;
  }
}

TEST(QrPicture, FetchesTheFixedAddressPlainAndKeepsTheCode) {
  ServiceFixture f;
  f.http.set_handler([](const HttpRequest&) {
    return answer(std::string("\x89PNG\0\xff", 6), {{"qrsig", "QRSIG-VALUE"}});
  });
  EXPECT_EQ(fetch_qr_code(f.ctx), "iVBORwD/");
  ASSERT_EQ(f.http.count(), 1u);
  const HttpRequest r = f.http.requests()[0];
  EXPECT_EQ(r.url,
            "https://svc.test/ptqrshow?appid=549000912&e=2&l=M&s=3&d=72&v=4&t=0.8692955245720428"
            "&daid=5&pt_3rd_aid=0");
  EXPECT_TRUE(r.query.empty());
  EXPECT_TRUE(r.headers.empty());
  EXPECT_TRUE(r.cookies.empty());
  EXPECT_EQ(r.connect_timeout, std::chrono::seconds(5));
  EXPECT_EQ(r.read_timeout, std::chrono::seconds(10));
  EXPECT_EQ(r.cancel, &f.cancel);
  EXPECT_EQ(f.session.qrsig(), "QRSIG-VALUE");
  EXPECT_TRUE(f.status.reports().empty());
}

TEST(QrPicture, FailuresReportAndKeepThePreviousCode) {
  struct Case {
    const char* name;
    ScriptedHttp::Handler handler;
    const char* report;
  };
  const Case cases[] = {
      {"status 404",
       [](const HttpRequest&) {
         return answer("x", {{"qrsig", "NEW"}}, 404);
       },
       "二维码获取问题：服务器返回状态 404"},
      {"no connection", [](const HttpRequest&) -> HttpResponse { throw HttpError("无法连接"); },
       "二维码获取问题：无法连接"},
  };
  for (const auto& c : cases) {
    ServiceFixture f;
    f.session.set_qrsig("OLD");
    f.http.set_handler(c.handler);
    EXPECT_FALSE(fetch_qr_code(f.ctx).has_value()) << c.name;
    EXPECT_EQ(f.session.qrsig(), "OLD") << c.name;
    EXPECT_TRUE(f.status.contains(c.report, "ERROR")) << c.name;
  }
}

TEST(QrPicture, AnAnswerWithoutACodeLeavesNoneToPoll) {
  ServiceFixture f;
  f.session.set_qrsig("OLD");
  f.http.set_handler([](const HttpRequest&) { return answer("png"); });
  EXPECT_EQ(fetch_qr_code(f.ctx), "cG5n");
  EXPECT_FALSE(f.session.qrsig().has_value());
}

TEST(QrPoll, SendsTheFixedQueryWithTheCodeAsOnlyCookie) {
  ServiceFixture f;
  f.session.set_qrsig("abc");
  f.http.set_handler(
      [](const HttpRequest&) { return answer("ptuiCB('66','0','','0','二维码未失效。')"); });
  QrStateHolder view;
  EXPECT_FALSE(update_qr_code_status(f.ctx, view).login_completed);
  ASSERT_EQ(f.http.count(), 1u);
  const HttpRequest r = f.http.requests()[0];
  // The ptqrtoken is derived from the code, starting at 0 and taking h * 33 + byte: for "abc" 97,
  // then 97 * 33 + 98 = 3299, then 3299 * 33 + 99 = 108966. The u1 address is encoded whole, so
  // that its own "?" and "=" stay inside the value.
  EXPECT_EQ(r.url,
            "https://svc.test/ptqrlogin?u1=https%3A%2F%2Fsvc.test%2Fqzone%2Fv5%2Floginsucc.html"
            "%3Fpara%3Dizone&ptqrtoken=108966&ptredirect=0&h=1&t=1&g=1&from_ui=1&ptlang=2052"
            "&action=0-0-1700000000.5&js_ver=20032614&js_type=1&login_sig=&pt_uistyle=40"
            "&aid=549000912&daid=5&");
  EXPECT_EQ(r.cookies, (CookieMap{{"qrsig", "abc"}}));
  EXPECT_TRUE(r.headers.empty());
  EXPECT_EQ(r.read_timeout, std::chrono::seconds(10));
  EXPECT_EQ(view.status_text(), "二维码状态：未失效");
}

// A whole number of seconds still gets ".0", and no more digits are written than are needed to
// read the same double back: 1700000000.1 stays as it is, without a tail of rounding digits.
TEST(QrPoll, TimeIsTheShortestRoundTripDecimalWithAFraction) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{1700000000.0, "1700000000.0"},
               {1700000000.5, "1700000000.5"},
               {1712345678.123456, "1712345678.123456"},
               {1700000000.1, "1700000000.1"},
               {0.25, "0.25"}};
  for (const auto& c : cases) {
    const std::string text = poll_time_text(c.seconds);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(std::stod(text), c.seconds);
  }
}

// Colons and slashes are encoded too, since the address travels as a single query value. The
// port's colon becomes %3A just as the one after the scheme does.
TEST(QrPoll, LoginSuccessAddressIsEncodedWhole) {
  EXPECT_EQ(encoded_login_success(Endpoints::all_at("http://127.0.0.1:8080")),
            "http%3A%2F%2F127.0.0.1%3A8080%2Fqzone%2Fv5%2Floginsucc.html%3Fpara%3Dizone");
  Endpoints production;
  production.login_success = "https://qzs.qq.com";
  EXPECT_EQ(encoded_login_success(production),
            "https%3A%2F%2Fqzs.qq.com%2Fqzone%2Fv5%2Floginsucc.html%3Fpara%3Dizone");
}

// Table order decides, not the position in the text: in the third body the refusal comes first,
// yet the state is expired. The first body holds a success phrase and a complete ptsigx, but the
// waiting phrase ranks higher, so no signature check may follow. Text that matches no phrase names
// no state and shows the waiting-for-scan status without counting as a failure.
TEST(QrPoll, TheFirstPhraseOfTheTableDecides) {
  const struct {
    const char* body;
    std::optional<QrState> named;
    const char* status;
    int refreshes;
  } cases[] = {
      {"二维码未失效 登录成功 ptsigx=S&", QrState::waiting, "二维码状态：未失效", 1},
      {"二维码认证中", QrState::scanning, "二维码状态：认证中", 1},
      {"本次登录已被拒绝 二维码已失效", QrState::expired, "二维码状态：已失效", 1},
      {"本次登录已被拒绝", QrState::refused, "二维码状态：已拒绝", 1},
      {"something else", std::nullopt, "二维码状态：等待扫描", 1},
  };
  for (const auto& c : cases) {
    ServiceFixture f;
    f.session.set_qrsig("abc");
    f.http.set_handler(login_service(answer(c.body, poll_cookies), answer("", login_cookies)));
    QrStateHolder view;
    const QrPoll poll = update_qr_code_status(f.ctx, view);
    EXPECT_EQ(poll.state, c.named) << c.body;
    EXPECT_FALSE(poll.failed) << c.body;
    EXPECT_FALSE(poll.login_completed) << c.body;
    EXPECT_EQ(view.status_text(), c.status) << c.body;
    EXPECT_EQ(view.refreshes(), c.refreshes) << c.body;
    EXPECT_EQ(f.http.count(), 1u) << c.body;
    EXPECT_FALSE(f.session.has_user_cookies());
  }
}

TEST(QrPoll, TwoPollsDifferOnlyInTheirTime) {
  class SteppingClock final : public Clock {
   public:
    DateTime now_local() const override { return DateTime{}; }
    // Each reading moves the time on by 0.75 s, which a double holds exactly. The second poll must
    // therefore show .75; a poll that read the clock twice would show a later value.
    double unix_seconds() const override { return 1700000000.0 + 0.75 * calls_++; }

   private:
    mutable int calls_ = 0;
  } clock;
  ServiceFixture f;
  // Shares everything with the fixture except the clock, so both polls run on the same session and
  // code.
  ServiceContext ctx{f.http, f.session, f.state,  f.status, f.endpoints,
                     clock,  f.sleeper, f.cancel, false};
  f.session.set_qrsig("abc");
  f.http.set_handler([](const HttpRequest&) { return answer("二维码认证中"); });
  QrStateHolder view;
  update_qr_code_status(ctx, view);
  update_qr_code_status(ctx, view);
  const auto a = split_url(f.http.requests()[0].url).query;
  const auto b = split_url(f.http.requests()[1].url).query;
  // The poll address ends in "&", which must not count as a sixteenth, empty parameter.
  ASSERT_EQ(a.size(), 15u);
  ASSERT_EQ(b.size(), 15u);
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].first, b[i].first);
    if (a[i].first == "action") {
      EXPECT_EQ(a[i].second, "0-0-1700000000.0");
      EXPECT_EQ(b[i].second, "0-0-1700000000.75");
    } else {
      EXPECT_EQ(a[i].second, b[i].second) << a[i].first;
    }
  }
}

TEST(QrLogin, CompletionChecksTheSignatureAndStoresItsCookies) {
  ServiceFixture f;
  f.session.set_qrsig("QRSIG-VALUE");
  // The check answers 302. Its cookies are taken from that answer itself, which is why the request
  // must not follow the redirect.
  f.http.set_handler(
      login_service(answer(login_text, poll_cookies), answer("", login_cookies, 302)));
  QrStateHolder view;
  EXPECT_TRUE(update_qr_code_status(f.ctx, view).login_completed);
  EXPECT_EQ(view.status_text(), "二维码状态：已登录");
  // A successful login updates the status text without a refresh, unlike the other states, which
  // refresh once.
  EXPECT_EQ(view.refreshes(), 0);

  ASSERT_EQ(f.http.count(), 2u);
  const HttpRequest check = f.http.requests()[1];
  EXPECT_EQ(check.url,
            "https://svc.test/check_sig?pttype=1&uin=o0000012345&service=ptqrlogin&nodirect=0"
            "&ptsigx=SIG-1&s_url=https%3A%2F%2Fsvc.test%2Fqzone%2Fv5%2Floginsucc.html%3Fpara"
            "%3Dizone&f_url=&ptlang=2052&ptredirect=100&aid=549000912&daid=5&j_later=0"
            "&low_login_hour=0&regmaster=0&pt_login_type=3&pt_aid=0&pt_aaid=16&pt_light=0"
            "&pt_3rd_aid=0");
  EXPECT_EQ(check.cookies, poll_cookies);
  EXPECT_FALSE(check.follow_redirects);
  EXPECT_TRUE(check.headers.empty());
  EXPECT_TRUE(check.query.empty());

  EXPECT_EQ(f.session.user_cookies(), login_cookies);
  // Compares the whole list, so an additional report of any level would fail here too.
  EXPECT_EQ(f.status.reports(),
            (std::vector<testing::Report>{{"登录成功,欢迎您，o0000012345", "SUCCESS"}}));
  expect_no_secret_reported(f.status);
}

// A signature counts only if an "&" ends it before the line does. In the first text "A" runs into
// the line break and is passed over for "B"; in the last one the value stops at the nearest "&",
// giving X1. An empty signature is accepted and sent as it is.
TEST(QrLogin, TheFirstSignatureFollowedByAnAmpersandOnItsLineIsUsed) {
  const struct {
    const char* text;
    const char* sigx;
  } cases[] = {
      {"登录成功 ptsigx=A\nptsigx=B&x ptsigx=C&", "B"},
      {"登录成功 ptsigx=&rest", ""},
      {"登录成功 ptsigx=X1&ptsigx=X2&", "X1"},
  };
  for (const auto& c : cases) {
    ServiceFixture f;
    f.session.set_qrsig("abc");
    f.http.set_handler(login_service(answer(c.text, poll_cookies), answer("", login_cookies)));
    QrStateHolder view;
    EXPECT_TRUE(update_qr_code_status(f.ctx, view).login_completed) << c.text;
    ASSERT_EQ(f.http.count(), 2u);
    const auto query = split_url(f.http.requests()[1].url).query;
    // Index 4 is ptsigx, after pttype, uin, service and nodirect.
    EXPECT_EQ(query[4], (std::pair<std::string, std::string>{"ptsigx", c.sigx})) << c.text;
  }
}

// The report prefix tells how far the login got. A missing uin cookie or ptsigx fails before the
// check is sent, leaving one request and the poll's prefix; a check that throws or lacks uin or
// p_skey leaves two requests and the login's prefix. Nothing is stored in any of them.
TEST(QrLogin, FailedCompletionsReportAndStoreNothing) {
  const struct {
    const char* name;
    const char* poll_text;
    CookieMap poll_set;
    std::optional<HttpResponse> check;
    const char* report_prefix;
    std::size_t requests;
  } cases[] = {
      {"poll set no uin",
       login_text,
       {{"superuin", "o1"}},
       answer("", login_cookies),
       "二维码状态问题：",
       1},
      {"no ptsigx", "登录成功 ptsigx=unterminated", poll_cookies, answer("", login_cookies),
       "二维码状态问题：", 1},
      {"check answered without p_skey", login_text, poll_cookies,
       answer("", {{"uin", "o0000012345"}, {"skey", "SECRET-SKEY"}}), "登录过程问题：", 2},
      {"check answered without uin", login_text, poll_cookies,
       answer("", {{"p_skey", "SECRET-PSKEY"}}), "登录过程问题：", 2},
      {"check failed", login_text, poll_cookies, std::nullopt, "登录过程问题：connection refused",
       2},
  };
  for (const auto& c : cases) {
    ServiceFixture f;
    f.session.set_qrsig("abc");
    f.http.set_handler(login_service(answer(c.poll_text, c.poll_set), c.check));
    QrStateHolder view;
    const QrPoll poll = update_qr_code_status(f.ctx, view);
    EXPECT_TRUE(poll.failed) << c.name;
    EXPECT_FALSE(poll.login_completed) << c.name;
    // The answer said the login succeeded; what followed failed.
    EXPECT_EQ(poll.state, QrState::logged_in) << c.name;
    EXPECT_EQ(view.status_text(), "二维码状态：已登录") << c.name;
    EXPECT_EQ(view.refreshes(), 0) << c.name;
    EXPECT_EQ(f.http.count(), c.requests) << c.name;
    EXPECT_FALSE(f.session.has_user_cookies()) << c.name;
    const auto errors = f.status.messages("ERROR");
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_TRUE(errors[0].starts_with(c.report_prefix)) << c.name << ": " << errors[0];
    EXPECT_TRUE(f.status.messages("SUCCESS").empty()) << c.name;
    expect_no_secret_reported(f.status);
  }
}

// A failed completion must give up its claim on the login. If it stayed marked as completed or
// running, the second poll here would never send its check.
TEST(QrLogin, AFailedCompletionCanBeCompletedByALaterPoll) {
  ServiceFixture f;
  f.session.set_qrsig("abc");
  f.http.set_handler(login_service(answer(login_text, poll_cookies), answer("", {{"uin", "o1"}})));
  QrStateHolder view;
  EXPECT_FALSE(update_qr_code_status(f.ctx, view).login_completed);
  f.http.set_handler(login_service(answer(login_text, poll_cookies), answer("", login_cookies)));
  EXPECT_TRUE(update_qr_code_status(f.ctx, view).login_completed);
  EXPECT_EQ(f.session.user_cookies(), login_cookies);
}

// The second check would answer with other cookies, so a repeated completion would show up as a
// changed session. The three requests are the first poll, its check and the second poll.
TEST(QrLogin, ALaterPollNeverCompletesASecondTime) {
  ServiceFixture f;
  f.session.set_qrsig("abc");
  f.http.set_handler(login_service(answer(login_text, poll_cookies), answer("", login_cookies)));
  QrStateHolder view;
  EXPECT_TRUE(update_qr_code_status(f.ctx, view).login_completed);
  f.http.set_handler(login_service(answer(login_text, poll_cookies),
                                   answer("", {{"uin", "o9"}, {"p_skey", "OTHER"}})));
  EXPECT_FALSE(update_qr_code_status(f.ctx, view).login_completed);
  EXPECT_EQ(f.http.count(), 3u);  // the second poll sent no signature check
  EXPECT_EQ(f.session.user_cookies(), login_cookies);
  EXPECT_EQ(f.status.messages("SUCCESS").size(), 1u);
}

// Holds the first poll inside its signature check while a second poll runs from start to end. The
// second sees the same success text but must neither wait for the first nor send a check of its
// own: release is set only after it returns, so either would hang the test. ScriptedHttp has to
// answer the second request while the first handler is still running.
TEST(QrLogin, TwoOverlappingPollsCompleteOnce) {
  ServiceFixture f;
  f.session.set_qrsig("abc");
  std::atomic<bool> check_started{false};
  std::atomic<bool> release{false};
  f.http.set_handler([&](const HttpRequest& r) {
    if (is_path(r, "/ptqrlogin")) return answer(login_text, poll_cookies);
    check_started = true;
    while (!release) std::this_thread::yield();
    return answer("", login_cookies);
  });
  QrStateHolder view;
  bool first = false;
  std::thread poller([&] { first = update_qr_code_status(f.ctx, view).login_completed; });
  while (!check_started) std::this_thread::yield();
  const bool second =
      update_qr_code_status(f.ctx, view).login_completed;  // overlaps the running completion
  release = true;
  // The join comes before first is read, because that plain bool is written on the other thread.
  poller.join();
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  std::size_t checks = 0;
  for (const auto& r : f.http.requests()) checks += is_path(r, "/check_sig") ? 1 : 0;
  EXPECT_EQ(checks, 1u);
  EXPECT_EQ(f.status.messages("SUCCESS").size(), 1u);
}

// A missing code is a reported failure, found before any request is built, and the view keeps its
// initial text.
TEST(QrPoll, WithoutACodeNothingIsSent) {
  ServiceFixture f;
  QrStateHolder view;
  EXPECT_TRUE(update_qr_code_status(f.ctx, view).failed);
  EXPECT_EQ(f.http.count(), 0u);
  const auto errors = f.status.messages("ERROR");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("二维码状态问题："));
  EXPECT_EQ(view.status_text(), "二维码状态：等待扫描");
}

// A poll that got no answer names no state, so the view is neither changed nor refreshed; only the
// report tells of it.
TEST(QrPoll, AFailedPollReportsAndKeepsTheStatus) {
  ServiceFixture f;
  f.session.set_qrsig("abc");
  f.http.set_handler([](const HttpRequest&) -> HttpResponse { throw HttpError("timed out"); });
  QrStateHolder view;
  const QrPoll poll = update_qr_code_status(f.ctx, view);
  EXPECT_TRUE(poll.failed);
  EXPECT_EQ(poll.state, std::nullopt);
  EXPECT_TRUE(f.status.contains("二维码状态问题：timed out", "ERROR"));
  EXPECT_EQ(view.status_text(), "二维码状态：等待扫描");
  EXPECT_EQ(view.refreshes(), 0);
}

// Cancelling is not an error: even with a code to poll, the call ends without a request and
// without a report.
TEST(QrPoll, ACancelledLoginPollsNoMore) {
  ServiceFixture f;
  f.session.set_qrsig("abc");
  f.cancel.cancel();
  QrStateHolder view;
  EXPECT_FALSE(update_qr_code_status(f.ctx, view).login_completed);
  EXPECT_EQ(f.http.count(), 0u);
  EXPECT_TRUE(f.status.reports().empty());
}

}  // namespace
}  // namespace loomhaven
