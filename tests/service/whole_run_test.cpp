// The service client against the service double over real HTTP on 127.0.0.1: what goes
// over the wire, and one whole run from the QR code to the post-processed lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "fakeqzone/fake_qzone.h"
#include "harvest/harvest_driver.h"
#include "service/browser_headers.h"
#include "service/curl_http_client.h"
#include "service/paced_request.h"
#include "service/profile.h"
#include "service/qr_login.h"
#include "service/qr_login_addresses.h"
#include "service/qr_state_holder.h"
#include "support/recording_harvest.h"
#include "support/recording_sinks.h"

namespace loomhaven {
namespace {

using namespace std::chrono_literals;

// Takes the avatar and name that the profile step shows. FakeRun::log_in needs such an object only
// to call get_login_user_info; the tests read the user from SessionState instead.
class Box final : public UserBox {
 public:
  void set_avatar(const std::string& url) override { avatar = url; }
  void set_name(const std::string& n) override { name = n; }
  void refresh() override {}
  std::string avatar, name;
};

struct FakeRun {
  explicit FakeRun(fakeqzone::Options options) : fake(std::move(options)) {
    // The double is started before its origin is asked for, and all endpoints are then pointed at
    // that origin, which keeps the test on the local machine.
    fake.start();
    endpoints = Endpoints::all_at(fake.origin());
  }
  fakeqzone::FakeQzone fake;
  Endpoints endpoints;
  CurlHttpClient http;
  PageSession session;
  SessionState state;
  testing::RecordingStatus status;
  // Both values name one moment: 1716264000 is 04:00 UTC on 21 May 2024, which is 12:00 at UTC+8.
  // The poll URL contains the second value, so a test that rebuilds the URL must pass the same
  // 1716264000.25.
  testing::FixedClock clock{DateTime{2024, 5, 21, 12, 0, 0}, 1716264000.25};
  testing::CountingSleeper sleeper;
  Cancellation cancel;
  ServiceContext ctx{http, session, state, status, endpoints, clock, sleeper, cancel, false};

  // QR code, polls until the login completes (at most `polls`), then the profile.
  void log_in(int polls = 5) {
    ASSERT_TRUE(fetch_qr_code(ctx).has_value());
    QrStateHolder view;
    bool done = false;
    for (int i = 0; i < polls && !done; ++i)
      done = update_qr_code_status(ctx, view).login_completed;
    ASSERT_TRUE(done);
    Box box;
    get_login_user_info(ctx, box);
  }
};

// Compares names exactly, including case, and returns the first match. The text "(absent)" keeps a
// missing header apart from one sent with an empty value.
std::string header(const fakeqzone::RecordedRequest& r, const std::string& name) {
  for (const auto& [k, v] : r.headers) {
    if (k == name) return v;
  }
  return "(absent)";
}

// Walks the expected headers, not the received ones, so additional headers on the request do not
// fail the check.
void expect_browser_headers(const fakeqzone::RecordedRequest& r, const Endpoints& endpoints) {
  for (const auto& [name, value] : browser_headers(endpoints)) {
    EXPECT_EQ(header(r, name), value) << r.path << " " << name;
  }
}

TEST(WholeRun, LoginRequestsGoOverTheWireAsWritten) {
  fakeqzone::Options options;
  options.qr_success_after = 2;
  FakeRun run(options);
  ASSERT_TRUE(fetch_qr_code(run.ctx).has_value());
  const std::string qrsig = run.session.qrsig().value();
  QrStateHolder view;
  EXPECT_FALSE(update_qr_code_status(run.ctx, view).login_completed);
  EXPECT_EQ(view.status_text(), "二维码状态：未失效");
  EXPECT_FALSE(update_qr_code_status(run.ctx, view).login_completed);
  EXPECT_EQ(view.status_text(), "二维码状态：认证中");
  EXPECT_TRUE(update_qr_code_status(run.ctx, view).login_completed);
  EXPECT_EQ(view.status_text(), "二维码状态：已登录");

  const auto requests = run.fake.requests();
  std::vector<std::string> paths;
  for (const auto& r : requests) paths.push_back(r.path);
  // The signature check answers with a redirect that is never followed.
  EXPECT_EQ(paths, (std::vector<std::string>{"/ptqrshow", "/ptqrlogin", "/ptqrlogin", "/ptqrlogin",
                                             "/check_sig"}));

  EXPECT_EQ(requests[0].query,
            "appid=549000912&e=2&l=M&s=3&d=72&v=4&t=0.8692955245720428&daid=5&pt_3rd_aid=0");
  EXPECT_TRUE(requests[0].cookies.empty());
  const std::string poll_url = qr_poll_url(run.endpoints, ptqrToken(qrsig), 1716264000.25);
  EXPECT_EQ(requests[1].query, poll_url.substr(poll_url.find('?') + 1));
  EXPECT_TRUE(requests[1].query.ends_with("&daid=5&"));
  EXPECT_EQ(requests[1].cookies, (std::map<std::string, std::string>{{"qrsig", qrsig}}));
  for (const auto& r : requests) EXPECT_EQ(header(r, "sec-fetch-mode"), "(absent)") << r.path;

  const auto& check = requests[4];
  EXPECT_TRUE(
      check.query.starts_with("pttype=1&uin=o0123456789&service=ptqrlogin&nodirect=0&ptsigx="))
      << check.query;
  EXPECT_TRUE(check.query.ends_with("&pt_light=0&pt_3rd_aid=0"));
  EXPECT_EQ(check.cookies.at("uin"), "o0123456789");
  EXPECT_FALSE(check.cookies.contains("qrsig"));

  EXPECT_EQ(run.session.user_cookies(), run.fake.login_cookies());
  EXPECT_EQ(run.status.reports(),
            (std::vector<testing::Report>{{"登录成功,欢迎您，o0123456789", "SUCCESS"}}));
}

TEST(WholeRun, ProfileAndFeedCarryTheLoginTokensAndHeaders) {
  FakeRun run(fakeqzone::Options{});
  run.log_in();
  // The token is computed from the p_skey cookie with bkn. The same number must appear once in the
  // profile query and twice in the feed query.
  const std::string g_tk = std::to_string(bkn(run.fake.login_cookies().at("p_skey")));
  EXPECT_EQ(run.state.login_user()->username, "小明");
  // The login cookie carries o0123456789, while the user and the later requests use 123456789,
  // without the leading "o0".
  EXPECT_EQ(run.state.login_user()->uin, "123456789");

  const auto profile = run.fake.requests_to(run.fake.profile_path());
  ASSERT_EQ(profile.size(), 1u);
  EXPECT_EQ(profile[0].query, "get_all=1&uin=123456789&g_tk=" + g_tk);
  EXPECT_EQ(profile[0].cookies, run.fake.login_cookies());
  expect_browser_headers(profile[0], run.endpoints);

  ASSERT_TRUE(get_message_unsafe(run.ctx, 200, 100).has_value());
  const auto feed = run.fake.requests_to(run.fake.feed_path());
  ASSERT_EQ(feed.size(), 1u);
  // offset=200 and count=100 are the two arguments of the call above. The whole string is
  // compared, so parameter order, the empty times and the repeated g_tk all count.
  EXPECT_EQ(feed[0].query,
            "uin=123456789&begin_time=&end_time=&getappnotification=1&getnotifi=1&has_get_key=0"
            "&offset=200&set=0&count=100&useutf8=1&outputhtmlfeed=1&scope=1&format=jsonp&g_tk=" +
                g_tk + "&g_tk=" + g_tk);
  EXPECT_EQ(feed[0].cookies, run.fake.login_cookies());
  expect_browser_headers(feed[0], run.endpoints);
  EXPECT_EQ(header(feed[0], "authority"), run.endpoints.feed_host_name());
}

// Erases each occurrence and searches on from the same position, where the rest of the text has
// moved up. The part must not be empty: an empty one is found again and again and the loop would
// not end.
std::string without(std::string text, const std::string& part) {
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
    text.erase(at, part.size());
  }
  return text;
}

std::string small_picture(std::string url) {
  for (const auto& [from, to] : {std::pair{"/m&ek=1&kp=1", "/s&ek=1&kp=1"}, {"!/m/", "!/s/"}}) {
    for (auto at = url.find(from); at != std::string::npos; at = url.find(from, at)) {
      url.replace(at, std::string_view{from}.size(), to);
    }
  }
  return url;
}

TEST(WholeRun, HarvestsAThousandItemAccount) {
  fakeqzone::Options options;
  options.items = 1000;
  options.seed = 7;
  FakeRun run(options);
  run.log_in();
  testing::RecordingHarvest progress;
  run_harvest(run.ctx, progress, progress);

  EXPECT_EQ(progress.stored, (std::map<std::string, long long>{{"123456789_message_count", 999}}));
  EXPECT_EQ(progress.pages.size(), 10u);
  EXPECT_EQ(progress.outcome(), HarvestOutcome::complete);
  EXPECT_EQ(run.status.reports().back(), (testing::Report{"获取成功！", "SUCCESS"}));
  EXPECT_EQ(run.status.messages("ERROR"), std::vector<std::string>{});

  // Newest first is the generated order; each item lands in its category with the
  // user's own name taken out.
  const std::string nick = "小明";
  std::vector<std::string> says, leaves, forward, other;
  std::size_t with_author = 0;
  for (int i = 0; i < 1000; ++i) {
    const auto item = run.fake.item(i);
    with_author += item.has_author ? 1 : 0;
    const std::string& c = item.content;
    if (c.find("留言") != std::string::npos) {
      leaves.push_back(without(c, nick));
    } else if (c.find("转发") != std::string::npos) {
      forward.push_back(without(c, nick));
    } else if (c.find(nick) != std::string::npos) {
      says.push_back(without(without(c, nick + " ："), nick));
    } else {
      other.push_back(without(without(c, nick + " ："), nick));
    }
  }
  const auto snapshot = run.state.snapshot();
  const auto contents = [](const std::vector<MessagePtr>& list) {
    std::vector<std::string> out;
    for (const auto& m : list) out.push_back(m->content.value_or("(none)"));
    return out;
  };
  EXPECT_EQ(contents(snapshot.user_says), says);
  EXPECT_EQ(contents(snapshot.leaves), leaves);
  EXPECT_EQ(contents(snapshot.forward), forward);
  EXPECT_EQ(contents(snapshot.other), other);
  ASSERT_EQ(snapshot.all_messages.size(), 1000u);
  EXPECT_FALSE(says.empty() || leaves.empty() || forward.empty() || other.empty());

  for (int i = 0; i < 1000; ++i) {
    const auto item = run.fake.item(i);
    const Message& m = *snapshot.all_messages[static_cast<std::size_t>(i)];
    if (i > 0) {
      EXPECT_LT(m.time, snapshot.all_messages[static_cast<std::size_t>(i) - 1]->time) << i;
    }
    EXPECT_EQ(m.images.value_or(""), small_picture(item.picture_url)) << i;
    if (item.has_author) {
      ASSERT_TRUE(m.user) << i;
      EXPECT_EQ(m.user->uin, item.author_uin) << i;
    }
    if (!item.comment_text.empty()) {
      ASSERT_TRUE(m.comment) << i;
      EXPECT_EQ(m.comment->content, item.comment_text) << i;
    }
  }
  EXPECT_GT(with_author, 0u);
  EXPECT_FALSE(snapshot.most_interactive_user.empty());
}

TEST(WholeRun, RefusedFeedAnswersAreRetriedThenGivenUp) {
  using fakeqzone::FeedFault;
  const FeedFault refusals[] = {FeedFault::status_500,  FeedFault::status_404,
                                FeedFault::charset_gbk, FeedFault::charset_utf8_without_hyphen,
                                FeedFault::no_charset,  FeedFault::reset,
                                FeedFault::cut_short};
  FakeRun run(fakeqzone::Options{.items = 50});
  run.log_in();
  for (const FeedFault fault : refusals) {
    run.fake.clear_requests();
    run.fake.set_feed_fault(fault, 2);
    const auto answer = request_feed_page(run.ctx, 0, 100);
    ASSERT_TRUE(answer.has_value()) << static_cast<int>(fault);
    EXPECT_NE(answer->body.find("f-single"), std::string::npos);
    EXPECT_EQ(run.fake.requests_to(run.fake.feed_path()).size(), 3u) << static_cast<int>(fault);
  }
  EXPECT_FALSE(run.state.is_stop.load());
  run.fake.set_feed_fault(FeedFault::status_500, -1);
  EXPECT_FALSE(request_feed_page(run.ctx, 0, 100).has_value());
  EXPECT_TRUE(run.state.is_stop.load());
}

TEST(WholeRun, AFeedThatStallsBeyondTheLimitIsNoResponse) {
  using fakeqzone::FeedFault;
  FakeRun run(fakeqzone::Options{.items = 50});
  run.log_in();
  RequestLimits feed = default_limits(RequestKind::feed_page);
  // Only the stall limit changes; the other feed limits keep their defaults. It is set after the
  // login and lies far below the 3000 ms delay, so the client must give up first.
  feed.stall = 300ms;
  run.ctx.limits.set(RequestKind::feed_page, feed);
  run.fake.set_fault_delay(3000ms);
  for (const FeedFault fault : {FeedFault::slow_headers, FeedFault::stall_body}) {
    run.fake.set_feed_fault(fault, 1);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(get_message_unsafe(run.ctx, 0, 100).has_value()) << static_cast<int>(fault);
    // Returning within 2500 ms shows that the call did not wait out the 3000 ms delay.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms);
  }
  EXPECT_TRUE(run.status.messages("ERROR").empty());
  // Each fault was set for one answer and is used up, so the same client must get a page again
  // after two stalled transfers.
  EXPECT_TRUE(get_message_unsafe(run.ctx, 0, 100).has_value());
}

}  // namespace
}  // namespace loomhaven
