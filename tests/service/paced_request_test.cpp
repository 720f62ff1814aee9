#include "service/paced_request.h"

#include <gtest/gtest.h>

#include "feed_fixture.h"
#include "service/browser_headers.h"
#include "support/recording_answer_log.h"
#include "support/service_fixture.h"

namespace loomhaven {
namespace {

using namespace std::chrono_literals;
using testing::query_number;
using testing::ScriptedHttp;
using testing::ServiceFixture;
using testing::split_url;

// The query is compared as an ordered list, so the place of each key and the repeated g_tk are
// part of the check. The uin is the cookie's without "o" and zeros, and g_tk is derived from the
// "abc" given to log_in.
TEST(FeedRequest, SendsTheQueryInOrderWithGtkTwice) {
  ServiceFixture f;
  f.log_in("o0000012345", "abc");
  f.http.set_handler([](const HttpRequest&) { return ScriptedHttp::ok("x", "utf-8", 500); });
  const auto answer = get_message_unsafe(f.ctx, 200, 100);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status, 500);  // any status is handed back

  const HttpRequest r = f.http.requests().at(0);
  EXPECT_EQ(r.url,
            "https://svc.test/proxy/domain/ic2.qzone.qq.com/cgi-bin/feeds/feeds2_html_pav_all");
  EXPECT_EQ(r.query, (QueryList{{"uin", "12345"},
                                {"begin_time", ""},
                                {"end_time", ""},
                                {"getappnotification", "1"},
                                {"getnotifi", "1"},
                                {"has_get_key", "0"},
                                {"offset", "200"},
                                {"set", "0"},
                                {"count", "100"},
                                {"useutf8", "1"},
                                {"outputhtmlfeed", "1"},
                                {"scope", "1"},
                                {"format", "jsonp"},
                                {"g_tk", "193485963"},
                                {"g_tk", "193485963"}}));
  EXPECT_EQ(r.cookies, f.session.user_cookies());
  EXPECT_EQ(r.headers, browser_headers(f.endpoints));
  EXPECT_EQ(r.connect_timeout, 5s);
  EXPECT_EQ(r.read_timeout, 10s);
  // The request points to the login's own cancellation object, so a cancel raised later is visible
  // to a transfer under way.
  EXPECT_EQ(r.cancel, &f.cancel);
}

// The HttpError is turned into an empty optional and stays silent, which leaves it to the caller
// to decide whether a failure is worth a report.
TEST(FeedRequest, AFailedRequestIsNoResponseAndNoReport) {
  ServiceFixture f;
  f.log_in();
  f.http.set_handler([](const HttpRequest&) -> HttpResponse { throw HttpError("timed out"); });
  EXPECT_FALSE(get_message_unsafe(f.ctx, 0, 100).has_value());
  EXPECT_TRUE(f.status.reports().empty());
}

TEST(FeedRequest, AnUnusableLoginFailsBeforeSending) {
  const std::optional<CookieMap> maps[] = {std::nullopt, CookieMap{{"uin", "o1"}},
                                           CookieMap{{"p_skey", "k"}}};
  for (const auto& map : maps) {
    ServiceFixture f;
    if (map) f.session.store_user_cookies_once(*map);
    EXPECT_THROW(get_message_unsafe(f.ctx, 0, 100), LoginMissing);
    EXPECT_THROW(request_feed_page(f.ctx, 0, 100), LoginMissing);
    EXPECT_EQ(f.http.count(), 0u);
  }
}

// Answers the attempts in turn with the given responses; the last one repeats.
struct Script {
  std::vector<HttpResponse> answers;
  // Its size also tells which attempt is being answered, so it must start empty.
  std::vector<std::size_t> reports_before;  // reports already made when each request came
};

// The handler keeps references, so the script and the status must outlive it; in the tests both
// are locals that last as long as the calls.
ScriptedHttp::Handler scripted(Script& script, const testing::RecordingStatus& status) {
  return [&script, &status](const HttpRequest&) {
    const std::size_t n = script.reports_before.size();
    script.reports_before.push_back(status.reports().size());
    // The index stops at the last answer. The list must hold at least one, since size() - 1 would
    // wrap around on an empty one.
    return script.answers[std::min(n, script.answers.size() - 1)];
  };
}

const HttpResponse ok_answer = ScriptedHttp::ok("feed");
const HttpResponse refused = ScriptedHttp::ok("busy", "utf-8", 403);

TEST(PacedRequest, AFirstAcceptedAttemptWaitsOnceAndReportsNothing) {
  ServiceFixture f;
  f.log_in();
  Script script{{ok_answer}, {}};
  f.http.set_handler(scripted(script, f.status));
  const auto answer = request_feed_page(f.ctx, 0, 10);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->body, "feed");
  EXPECT_EQ(f.sleeper.waits(), (std::vector<std::chrono::milliseconds>{2s}));
  EXPECT_TRUE(f.status.reports().empty());
  EXPECT_FALSE(f.state.is_stop.load());
}

TEST(PacedRequest, FourRefusalsThenAcceptedStopsButReturnsTheAnswer) {
  ServiceFixture f;
  f.log_in();
  Script script{{refused, refused, refused, refused, ok_answer}, {}};
  f.http.set_handler(scripted(script, f.status));
  const auto answer = request_feed_page(f.ctx, 0, 10);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->body, "feed");
  EXPECT_EQ(script.reports_before, (std::vector<std::size_t>{0, 0, 0, 0, 1}));
  EXPECT_EQ(f.status.reports(),
            (std::vector<testing::Report>{{"请求频繁，换个时间再试吧", "ERROR"}}));
  EXPECT_TRUE(f.state.is_stop.load());
  EXPECT_EQ(f.sleeper.total(), 10s);
}

// Every answer the paced request sees goes to the log before anything is made of it, the
// refused ones too, under an address without the login's token; the answer handed back
// says where it was kept.
TEST(PacedRequest, EveryAnswerSeenIsKeptUnderAnAddressWithoutTokens) {
  ServiceFixture f;
  f.log_in("o0000012345", "secret-key");
  testing::RecordingAnswerLog log;
  f.ctx.answers = &log;
  Script script{{refused, ScriptedHttp::ok("busy", "gbk"), ok_answer}, {}};
  f.http.set_handler(scripted(script, f.status));
  const auto answer = request_feed_page(f.ctx, 300, 100);
  ASSERT_TRUE(answer.has_value());

  ASSERT_EQ(log.kept.size(), 3u);
  EXPECT_EQ(log.kept[0].status, 403);
  EXPECT_EQ(log.kept[1].body, "busy");
  EXPECT_EQ(log.kept[2].body, "feed");
  ASSERT_TRUE(answer->kept.has_value());
  EXPECT_EQ(answer->kept->offset, 2000);  // the third record the log made
  const std::string g_tk = f.http.requests().at(0).query.back().second;
  for (const auto& kept : log.kept) {
    EXPECT_EQ(kept.address.find("g_tk"), std::string::npos) << kept.address;
    EXPECT_EQ(kept.address.find(g_tk), std::string::npos) << kept.address;
    EXPECT_EQ(kept.address.find("secret-key"), std::string::npos) << kept.address;
    EXPECT_NE(kept.address.find("offset=300&set=0&count=100"), std::string::npos) << kept.address;
  }
}

TEST(PacedRequest, FiveRefusalsGiveNothing) {
  ServiceFixture f;
  f.log_in();
  Script script{{refused}, {}};
  f.http.set_handler(scripted(script, f.status));
  EXPECT_FALSE(request_feed_page(f.ctx, 0, 10).has_value());
  EXPECT_EQ(f.http.count(), 5u);
  EXPECT_EQ(f.sleeper.waits(), (std::vector<std::chrono::milliseconds>(5, 2s)));
  EXPECT_EQ(f.status.messages("ERROR"), (std::vector<std::string>{"请求频繁，换个时间再试吧"}));
  EXPECT_TRUE(f.state.is_stop.load());
}

TEST(PacedRequest, AcceptsOnlyStatus200DeclaringUtf8) {
  const struct {
    long status;
    const char* charset;
    bool accepted;
  } cases[] = {{200, "utf-8", true},  {200, "UTF-8", true}, {200, "Utf-8", true},
               {200, "utf8", false},  {200, "gbk", false},  {200, "", false},
               {404, "utf-8", false}, {500, "utf-8", false}};
  for (const auto& c : cases) {
    ServiceFixture f;
    f.log_in();
    f.http.set_handler(
        [&c](const HttpRequest&) { return ScriptedHttp::ok("feed", c.charset, c.status); });
    EXPECT_EQ(request_feed_page(f.ctx, 0, 10).has_value(), c.accepted) << c.status << c.charset;
    EXPECT_EQ(f.http.count(), c.accepted ? 1u : 5u) << c.status << c.charset;
  }
}

TEST(PacedRequest, FailedRequestsCountAsRefusals) {
  ServiceFixture f;
  f.log_in();
  int calls = 0;
  f.http.set_handler([&calls](const HttpRequest&) -> HttpResponse {
    if (++calls < 3) throw HttpError("timed out");
    return ScriptedHttp::ok("feed");
  });
  EXPECT_TRUE(request_feed_page(f.ctx, 0, 10).has_value());
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(f.status.reports().empty());
}

TEST(PacedRequest, ACancelledLoginSendsNothingMore) {
  ServiceFixture f;
  f.log_in();
  f.http.set_handler([&f](const HttpRequest&) {
    f.cancel.cancel();
    return refused;
  });
  EXPECT_FALSE(request_feed_page(f.ctx, 0, 10).has_value());
  EXPECT_EQ(f.http.count(), 1u);
  EXPECT_FALSE(f.state.is_stop.load());
}

// Patience: a busy service is waited out in growing steps instead of ending the harvest.
std::vector<std::chrono::milliseconds> in_ms(std::initializer_list<long> values) {
  std::vector<std::chrono::milliseconds> out;
  for (const long v : values) out.emplace_back(v);
  return out;
}

TEST(PacedRequest, WaitsOutABusyServiceAndTriesAgain) {
  ServiceFixture f;
  f.log_in();
  f.ctx.patience = 60min;
  f.ctx.pacing.set_random([] { return 0.5; });  // no jitter
  int calls = 0;
  f.http.set_handler([&calls](const HttpRequest&) { return ++calls <= 10 ? refused : ok_answer; });
  struct Waits final : WaitListener {
    void waiting(const Wait& wait) override { told.push_back(wait); }
    std::vector<Wait> told;
  } waits;
  const auto answer = request_feed_page(f.ctx, 0, 10, &waits);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(calls, 11);
  // Every wait is told before it begins: which one it is, and when it ends.
  ASSERT_EQ(waits.told.size(), f.sleeper.waits().size());
  std::vector<std::pair<WaitReason, int>> told;
  for (const Wait& wait : waits.told) told.emplace_back(wait.reason, wait.number);
  using R = WaitReason;
  EXPECT_EQ(told, (std::vector<std::pair<WaitReason, int>>{{R::before_attempt, 1},
                                                           {R::before_attempt, 2},
                                                           {R::before_attempt, 3},
                                                           {R::before_attempt, 4},
                                                           {R::before_attempt, 5},
                                                           {R::busy_service, 1},
                                                           {R::before_attempt, 1},
                                                           {R::before_attempt, 2},
                                                           {R::before_attempt, 3},
                                                           {R::before_attempt, 4},
                                                           {R::before_attempt, 5},
                                                           {R::busy_service, 2},
                                                           {R::before_attempt, 1}}));
  EXPECT_EQ(waits.told[5].until, (DateTime{2024, 5, 1, 9, 31, 0}));
  EXPECT_EQ(waits.told[11].until, (DateTime{2024, 5, 1, 9, 32, 0}));
  // Each refused attempt doubles the pause before the next request's first attempt (up to
  // 32 s); the attempts after the first keep the 2 seconds.
  EXPECT_EQ(f.sleeper.waits(), in_ms({2000, 2000, 2000, 2000, 2000, 60000, 32000, 2000, 2000, 2000,
                                      2000, 120000, 32000}));
  EXPECT_EQ(f.status.reports(),
            (std::vector<testing::Report>{{"服务繁忙，将于 09:31 继续（第 1 次等待）", "INFO"},
                                          {"服务繁忙，将于 09:32 继续（第 2 次等待）", "INFO"}}));
  EXPECT_FALSE(f.state.is_stop.load());
}

TEST(PacedRequest, GivesUpAsBeforeOnceThePatienceIsSpent) {
  ServiceFixture f;
  f.log_in();
  f.ctx.patience = 60min;
  f.ctx.pacing.set_random([] { return 0.5; });
  Script script{{refused}, {}};
  f.http.set_handler(scripted(script, f.status));
  EXPECT_FALSE(request_feed_page(f.ctx, 0, 10).has_value());
  // 1 + 2 + 4 + 8 + 16 + 16 minutes, and the 13 that are left: eight rounds of five.
  std::vector<std::chrono::milliseconds> busy;
  for (const auto wait : f.sleeper.waits()) {
    if (wait >= 1min) busy.push_back(wait);
  }
  EXPECT_EQ(busy,
            (std::vector<std::chrono::milliseconds>{1min, 2min, 4min, 8min, 16min, 16min, 13min}));
  EXPECT_EQ(f.http.count(), 40u);
  EXPECT_EQ(f.status.messages("INFO").size(), 7u);
  EXPECT_EQ(f.status.messages("INFO").back(), "服务繁忙，将于 09:43 继续（第 7 次等待）");
  // The stop comes as it always did: announced before the very last attempt.
  EXPECT_EQ(f.status.messages("ERROR"), (std::vector<std::string>{"请求频繁，换个时间再试吧"}));
  EXPECT_EQ(script.reports_before.at(38), 7u);
  EXPECT_EQ(script.reports_before.at(39), 8u);
  EXPECT_TRUE(f.state.is_stop.load());
}

TEST(PacedRequest, BusyWaitsVaryByAFifthEitherWay) {
  const struct {
    double random;
    long first_wait_ms;
  } cases[] = {{0.0, 48000}, {0.25, 54000}, {0.5, 60000}, {0.75, 66000}, {1.0, 72000}};
  for (const auto& c : cases) {
    ServiceFixture f;
    f.log_in();
    f.ctx.patience = 60min;
    f.ctx.pacing.set_random([&c] { return c.random; });
    int calls = 0;
    f.http.set_handler([&calls](const HttpRequest&) { return ++calls <= 5 ? refused : ok_answer; });
    ASSERT_TRUE(request_feed_page(f.ctx, 0, 10).has_value());
    EXPECT_EQ(f.sleeper.waits().at(5), std::chrono::milliseconds(c.first_wait_ms)) << c.random;
  }
  // Without a fixed source the waits still stay within the fifth.
  Pacing pacing;
  for (int n = 1; n <= 8; ++n) {
    const auto nominal = std::min<std::chrono::milliseconds>(1min * (1 << (n - 1)), 16min);
    const auto wait = pacing.busy_wait(n);
    EXPECT_GE(wait, nominal * 8 / 10) << n;
    EXPECT_LE(wait, nominal * 12 / 10) << n;
  }
}

TEST(PacedRequest, ABusyWaitEndsAtOnceWhenTheLoginIsCancelled) {
  ServiceFixture f;
  f.log_in();
  f.ctx.patience = 60min;
  f.http.set_handler([&f](const HttpRequest&) {
    if (f.http.count() == 5) f.cancel.cancel();
    return refused;
  });
  EXPECT_FALSE(request_feed_page(f.ctx, 0, 10).has_value());
  EXPECT_EQ(f.http.count(), 5u);
  EXPECT_FALSE(f.state.is_stop.load());
  EXPECT_TRUE(f.status.messages("ERROR").empty());
}

TEST(PacedRequest, ThePauseShrinksBackAsAnswersAreAccepted) {
  ServiceFixture f;
  f.log_in();
  int calls = 0;
  f.http.set_handler([&calls](const HttpRequest&) { return ++calls <= 2 ? refused : ok_answer; });
  ASSERT_TRUE(request_feed_page(f.ctx, 0, 10).has_value());   // refused, refused, accepted
  ASSERT_TRUE(request_feed_page(f.ctx, 10, 10).has_value());  // after a pause of 4 s
  ASSERT_TRUE(request_feed_page(f.ctx, 20, 10).has_value());  // back to the normal 2 s
  EXPECT_EQ(f.sleeper.waits(), in_ms({2000, 2000, 2000, 4000, 2000}));
  EXPECT_FALSE(f.state.is_stop.load());
}

// A feed with "img" in every answer below `items`.
ScriptedHttp::Handler feed_of(long long items) {
  return [items](const HttpRequest& r) {
    const long long offset = query_number(r, "offset");
    return ScriptedHttp::ok(offset < items ? "<img src=x>" : "no more " + std::to_string(offset));
  };
}

// The probe halves the range of offsets from 0 to 10000000 and returns the last offset with items,
// one less than their number and -1 for none. There are 10000001 candidates, more than 2^23 and
// fewer than 2^24, so 23 or 24 steps are enough.
TEST(Probe, FindsTheLastOffsetWithItems) {
  const struct {
    long long items;
    long long result;
    std::size_t steps;
  } cases[] = {{0, -1, 23}, {250, 249, 24}, {1, 0, 24}, {10000001, 10000000, 24}};
  for (const auto& c : cases) {
    ServiceFixture f;
    f.log_in();
    f.http.set_handler(feed_of(c.items));
    EXPECT_EQ(get_message_count(f.ctx), c.result) << c.items;
    EXPECT_LE(f.http.count(), c.steps) << c.items;
    EXPECT_GE(f.http.count(), 23u) << c.items;
    for (const auto& r : f.http.requests()) EXPECT_EQ(query_number(r, "count"), 10);
    // A step accepted at once costs 3 seconds, 2 for the paced request and 1 for the probe itself.
    EXPECT_EQ(f.sleeper.total(), std::chrono::seconds(3 * f.http.count())) << c.items;
  }
}

// Each step without "img" reports the answer's body and then the new midpoint, which makes 46
// reports for 23 steps. An answer that holds "img" leaves only the midpoint.
TEST(Probe, AnEmptyFeedLogsEveryAnswerBeforeItsTotal) {
  ServiceFixture f;
  f.log_in();
  f.http.set_handler(feed_of(0));
  EXPECT_EQ(get_message_count(f.ctx), -1);
  ASSERT_EQ(f.http.count(), 23u);
  const auto reports = f.status.reports();
  ASSERT_EQ(reports.size(), 46u);
  const auto requests = f.http.requests();
  long long mid = 5000000;
  for (std::size_t step = 0; step < 23; ++step) {
    EXPECT_EQ(query_number(requests[step], "offset"), mid);
    EXPECT_EQ(reports[2 * step], (testing::Report{"no more " + std::to_string(mid), "INFO"}));
    const long long upper = mid - 1;
    // The lower bound stays 0, so the next midpoint is half the upper one: 5000000 leads to
    // 4999999 and then 2499999. The -1 is given separately because integer division in C++ rounds
    // toward zero and would make -1 / 2 equal 0.
    mid = upper >= 0 ? upper / 2 : -1;
    EXPECT_EQ(
        reports[2 * step + 1],
        (testing::Report{"获取消息列表数量中... 当前 - Total: " + std::to_string(mid), "INFO"}));
  }
}

// The feed reaches beyond the search range, so the result is the ceiling and not the true last
// offset.
TEST(Probe, AllItemsToTheCeilingTake24Steps) {
  ServiceFixture f;
  f.log_in();
  f.http.set_handler(feed_of(20000000));
  EXPECT_EQ(get_message_count(f.ctx), 10000000);
  EXPECT_EQ(f.http.count(), 24u);
  EXPECT_EQ(f.sleeper.total(), 72s);
}

// The stop is looked at before a step begins, so no wait is spent either. This 0 reads like a feed
// whose last offset is 0; the flag tells the two apart.
TEST(Probe, AStopAlreadyRaisedReturnsZeroAtOnce) {
  ServiceFixture f;
  f.log_in();
  f.state.is_stop = true;
  f.http.set_handler(feed_of(100));
  EXPECT_EQ(get_message_count(f.ctx), 0);
  EXPECT_EQ(f.http.count(), 0u);
  EXPECT_TRUE(f.sleeper.waits().empty());
}

// No answer came, so the bounds never moved and the first midpoint, half of 10000000, is returned.
// The waits are five pauses of 2 seconds plus the step's own.
TEST(Probe, AFirstStepRefusedFiveTimesGivesItsMidpoint) {
  ServiceFixture f;
  f.log_in();
  f.http.set_handler([](const HttpRequest&) { return refused; });
  EXPECT_EQ(get_message_count(f.ctx), 5000000);
  EXPECT_TRUE(f.state.is_stop.load());
  EXPECT_EQ(f.http.count(), 5u);
  EXPECT_EQ(f.sleeper.total(), 11s);  // the step's 1-second wait has passed too
  EXPECT_EQ(f.status.messages("ERROR"), (std::vector<std::string>{"请求频繁，换个时间再试吧"}));
}

// The fourth refusal raises the stop, but the fifth answer is still used: "img" at 5000000 moves
// the lower bound to 5000001, and the midpoint with 10000000 is reported as 7500000. The next step
// then finds the stop and returns 0, dropping that progress.
TEST(Probe, AnAcceptedFifthAttemptEndsTheStepThenStops) {
  ServiceFixture f;
  f.log_in();
  int calls = 0;
  f.http.set_handler(
      [&calls](const HttpRequest&) { return ++calls < 5 ? refused : ScriptedHttp::ok("<img>"); });
  EXPECT_EQ(get_message_count(f.ctx), 0);
  EXPECT_EQ(calls, 5);
  EXPECT_TRUE(f.status.contains("获取消息列表数量中... 当前 - Total: 7500000", "INFO"));
}

// The probe catches the missing login itself and returns its current midpoint in both builds. The
// debug flag decides only whether an error is reported.
TEST(Probe, FailuresAreReportedOnlyInDebugBuilds) {
  for (const bool debug : {false, true}) {
    ServiceFixture f;  // no stored login: the paced request fails before sending
    f.ctx.debug = debug;
    EXPECT_EQ(get_message_count(f.ctx), 5000000);
    EXPECT_EQ(f.http.count(), 0u);
    EXPECT_FALSE(f.state.is_stop.load());
    EXPECT_EQ(f.status.messages("ERROR").size(), debug ? 1u : 0u);
  }
}

// The third answer arrives but is not evaluated, so its step reports no total. The returned number
// is ignored here, since a cancelled probe has not finished its search.
TEST(Probe, ACancelledLoginEndsTheProbeWithoutAnotherRequest) {
  ServiceFixture f;
  f.log_in();
  f.http.set_handler([&f](const HttpRequest&) {
    if (f.http.count() == 3) f.cancel.cancel();
    return ScriptedHttp::ok("<img>");
  });
  get_message_count(f.ctx);
  EXPECT_EQ(f.http.count(), 3u);
  for (const auto& r : f.status.reports()) EXPECT_EQ(r.type, "INFO");
  EXPECT_EQ(f.status.reports().size(), 2u);  // the two finished steps' totals
}

}  // namespace
}  // namespace loomhaven
