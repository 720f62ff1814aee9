/*
 * Runs create_card_list_view from start to end against a scripted service and checks what it
 * leaves behind. Account tells the probe's requests from the page requests by their count, Harvest
 * logs in, installs those answers and makes the call, and RecordingView stands for both the page
 * and the client storage. The tests then compare the offsets asked for, the order of view events,
 * the stored number, the status reports and the collected messages for a harvest that succeeds,
 * loses pages, is stopped or is cancelled.
 */
#include "harvest/harvest_driver.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "feed_fixture.h"
#include "support/service_fixture.h"

namespace loomhaven {
namespace {

using testing::feed_body;
using testing::query_number;
using testing::ScriptedHttp;
using testing::ServiceFixture;

// One object implements both interfaces, so the same view is passed twice to
// create_card_list_view. Calls of different kinds share one events list, which is what lets a test
// check their order.
class RecordingView final : public HarvestView, public ClientStorage {
 public:
  void set_progress_text(const std::string& text) override { events.push_back("text " + text); }
  void set_progress(double fraction) override {
    // The value goes into its own list and the event keeps only a fixed word, so order and
    // fractions can be compared separately.
    fractions.push_back(fraction);
    events.push_back("progress");
  }
  void clear_page() override { events.push_back("clear"); }
  void unlock_tabs() override { events.push_back("unlock"); }
  void show_summary() override { events.push_back("summary"); }
  void set_number(const std::string& key, long long value) override { stored[key] = value; }

  std::vector<std::string> events;
  std::vector<double> fractions;
  std::map<std::string, long long> stored;
};

// An account of `items` items; the probe's answers hold "img" below that offset.
struct Account {
  long long items;
  std::map<long long, HttpResponse> page_override;  // by offset, for pages of 100

  // A page is cut at the account's end: with 251 items, offset 200 yields items 200 to 250. An
  // offset at or past the end yields a well-formed body without items, not an error.
  HttpResponse answer(const HttpRequest& r) const {
    const long long offset = query_number(r, "offset");
    if (query_number(r, "count") == 10) {
      return ScriptedHttp::ok(offset < items ? "<img src=x>" : "nothing");
    }
    // Looked up after the probe branch, so an override at offset 100 leaves a probe of the same
    // offset unaffected.
    if (const auto it = page_override.find(offset); it != page_override.end()) return it->second;
    return ScriptedHttp::ok(feed_body(offset, std::min(items, offset + 100)));
  }
};

struct Harvest : ServiceFixture {
  RecordingView view;

  // Both steps matter: the cookies let requests go out, and the user supplies the "12345" of the
  // storage key. With cookies alone the harvest ends in an error, as the last test shows.
  Harvest() {
    log_in("o0000012345");
    state.set_login_user(std::make_shared<User>("12345", "Me", endpoints));
  }
  void run(Account account) {
    http.set_handler(
        [account = std::move(account)](const HttpRequest& r) { return account.answer(r); });
    create_card_list_view(ctx, view, view);
  }
  // Offsets come in the order sent and repeats are kept, so retries of a page show up as the same
  // offset again.
  std::vector<long long> page_offsets() const {
    std::vector<long long> out;
    for (const auto& r : http.requests()) {
      if (query_number(r, "count") == 100) out.push_back(query_number(r, "offset"));
    }
    return out;
  }
};

// The view calls that close a harvest in this order, after success as well as after failure; a
// cancelled one makes none of them.
const std::vector<std::string> finished = {"clear", "unlock", "summary"};

// The min keeps the iterator inside the vector when fewer than n events were recorded; the
// comparison then fails instead of reading out of range.
std::vector<std::string> tail(const std::vector<std::string>& v, std::size_t n) {
  return {v.end() - static_cast<std::ptrdiff_t>(std::min(n, v.size())), v.end()};
}

// With 251 items the probe finds 250 as the last offset, and that offset, not the item count, is
// stored. Pages start at 0, 100 and 200, so progress runs 0/2, 1/2, 2/2.
TEST(HarvestDriver, FetchesEveryPageAndReportsProgress) {
  Harvest h;
  h.run(Account{251, {}});
  EXPECT_EQ(h.page_offsets(), (std::vector<long long>{0, 100, 200}));
  EXPECT_EQ(h.view.stored, (std::map<std::string, long long>{{"12345_message_count", 250}}));
  EXPECT_EQ(h.view.fractions, (std::vector<double>{0.0, 0.5, 1.0}));
  EXPECT_EQ(h.view.events.front(), "text 获取空间消息数量中...");
  EXPECT_EQ(h.view.events[1], "text 获取空间消息列表中...");
  EXPECT_EQ(tail(h.view.events, 3), finished);

  const auto info = h.status.messages("INFO");
  // The probe reports its totals as INFO too, so only the last three are the page loop's.
  const std::vector<std::string> progress(info.end() - 3, info.end());
  EXPECT_EQ(progress, (std::vector<std::string>{"当前进度：0.0%  第 0 页/共 2 页",
                                                "当前进度：50.0%  第 1 页/共 2 页",
                                                "当前进度：100.0%  第 2 页/共 2 页"}));
  EXPECT_EQ(h.status.reports().back(), (testing::Report{"获取成功！", "SUCCESS"}));
  EXPECT_TRUE(h.status.messages("ERROR").empty());

  // Post-processing ran over every item: one message per distinct content.
  const auto snapshot = h.state.snapshot();
  EXPECT_EQ(snapshot.all_messages.size(), 251u);
  // feed_item names its friends by index % 7, so 251 items come from seven people.
  EXPECT_EQ(snapshot.friends.size(), 7u);
  EXPECT_FALSE(snapshot.most_interactive_user.empty());
}

TEST(HarvestDriver, PageTotalsRoundHalfToEven) {
  const struct {
    long long items;
    const char* last_report;
  } cases[] = {{351, "当前进度：100.0%  第 3 页/共 4 页"},
               {151, "当前进度：100.0%  第 1 页/共 2 页"},
               {50, "当前进度：100.0%  第 0 页/共 0 页"}};
  for (const auto& c : cases) {
    Harvest h;
    h.run(Account{c.items, {}});
    EXPECT_EQ(h.status.messages("INFO").back(), c.last_report) << c.items;
    EXPECT_EQ(h.state.snapshot().all_messages.size(), static_cast<std::size_t>(c.items));
    EXPECT_EQ(h.view.fractions.back(), 1.0);
  }
}

// The probe's -1 is stored as it is and still leads to a request at offset 0. That page brings no
// progress call, yet the harvest counts as a success.
TEST(HarvestDriver, AnEmptyFeedStillAsksForOnePage) {
  Harvest h;
  h.run(Account{0, {}});
  EXPECT_EQ(h.view.stored.at("12345_message_count"), -1);
  EXPECT_EQ(h.page_offsets(), (std::vector<long long>{0}));
  EXPECT_TRUE(h.view.fractions.empty());
  EXPECT_EQ(h.status.reports().back(), (testing::Report{"获取成功！", "SUCCESS"}));
  EXPECT_EQ(tail(h.view.events, 3), finished);
}

// Five refusals in the first probe step raise the stop, and the probe hands back its untouched
// midpoint, 5000000. That number is stored although no page is then requested.
TEST(HarvestDriver, AStopDuringTheProbeFailsTheHarvestButShowsTheSummary) {
  Harvest h;
  h.http.set_handler([](const HttpRequest&) { return ScriptedHttp::ok("busy", "utf-8", 503); });
  create_card_list_view(h.ctx, h.view, h.view);
  EXPECT_TRUE(h.page_offsets().empty());
  EXPECT_EQ(h.view.stored.at("12345_message_count"), 5000000);
  EXPECT_EQ(h.status.reports().back(), (testing::Report{"获取失败，换个时间再来吧", "ERROR"}));
  EXPECT_EQ(tail(h.view.events, 3), finished);
  EXPECT_TRUE(h.state.snapshot().all_messages.empty());
}

// Pages 0 and 300 bring 100 and 51 messages, hence 151. The three errors are one for each lost
// page and the closing count, which replaces the success report.
TEST(HarvestDriver, LostPagesAreCountedAndTheirNeighboursKept) {
  Harvest h;
  Account account{351, {}};
  account.page_override[100] = ScriptedHttp::ok("");                    // an empty text
  account.page_override[200] = ScriptedHttp::ok(std::string(80, 'x'));  // no item inside
  h.run(account);
  EXPECT_EQ(h.page_offsets(), (std::vector<long long>{0, 100, 200, 300}));
  EXPECT_EQ(h.state.snapshot().all_messages.size(), 151u);
  const auto errors = h.status.messages("ERROR");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors.back(), "获取完成，但有 2 页获取失败");
  EXPECT_EQ(h.status.reports().back().message, "获取完成，但有 2 页获取失败");
  EXPECT_TRUE(h.status.messages("SUCCESS").empty());
  EXPECT_EQ(tail(h.view.events, 3), finished);
}

// Unlike a lost page, a refused one ends the loop: offset 100 is tried five times, 200 is not
// asked for, and the first page's 100 messages stay in the state.
TEST(HarvestDriver, APageRefusedFiveTimesStopsTheHarvest) {
  Harvest h;
  Account account{351, {}};
  account.page_override[100] = ScriptedHttp::ok("busy", "utf-8", 403);
  h.run(account);
  EXPECT_EQ(h.page_offsets(), (std::vector<long long>{0, 100, 100, 100, 100, 100}));
  EXPECT_TRUE(h.state.is_stop.load());
  EXPECT_EQ(h.state.snapshot().all_messages.size(), 100u);
  EXPECT_TRUE(h.status.contains("请求频繁，换个时间再试吧", "ERROR"));
  EXPECT_EQ(h.status.reports().back(), (testing::Report{"获取失败，换个时间再来吧", "ERROR"}));
  EXPECT_EQ(tail(h.view.events, 3), finished);
}

TEST(HarvestDriver, ACancelledHarvestEndsQuietly) {
  for (const long long cancel_at_offset : {100LL, -1LL}) {  // in the page loop, in the probe
    Harvest h;
    const Account account{351, {}};
    h.http.set_handler([&h, account, cancel_at_offset](const HttpRequest& r) {
      const bool probing = query_number(r, "count") == 10;
      // The count includes the request being answered, so the probe is cancelled during its fifth.
      // Testing for a probe keeps one that happens to ask for offset 100 from triggering the page
      // case.
      if ((cancel_at_offset < 0 && probing && h.http.count() == 5) ||
          (!probing && query_number(r, "offset") == cancel_at_offset)) {
        h.cancel.cancel();
      }
      return account.answer(r);
    });
    const std::size_t reports_at_cancel = [&] {
      create_card_list_view(h.ctx, h.view, h.view);
      return h.status.reports().size();
    }();
    const auto requests = h.http.count();
    EXPECT_EQ(h.http.requests().back().cancel, &h.cancel);
    // Neither clear, unlock nor summary may appear: a cancelled harvest leaves the page alone.
    for (const auto& e : h.view.events) EXPECT_TRUE(e.starts_with("text ") || e == "progress");
    EXPECT_TRUE(h.status.messages("ERROR").empty());
    EXPECT_TRUE(h.status.messages("SUCCESS").empty());
    EXPECT_EQ(h.status.reports().size(), reports_at_cancel);
    if (cancel_at_offset < 0) {
      EXPECT_EQ(requests, 5u);
      EXPECT_TRUE(h.view.stored.empty());
    } else {
      EXPECT_EQ(h.page_offsets().back(), 100);
      // Page 0 had reported its progress; the page cancelled in flight reports none.
      EXPECT_EQ(h.view.fractions, (std::vector<double>{0.0}));
    }
  }
}

TEST(HarvestDriver, ALogoutMidHarvestLosesTheRemainingPages) {
  Harvest h;
  const Account account{251, {}};
  h.http.set_handler([&h, account](const HttpRequest& r) {
    // The session is emptied while the first page is being answered, so that page still counts.
    // The next two find no cookies and fail before sending, which is why only offset 0 was
    // requested.
    if (query_number(r, "count") == 100) h.session.clear();
    return account.answer(r);
  });
  create_card_list_view(h.ctx, h.view, h.view);
  EXPECT_EQ(h.page_offsets(), (std::vector<long long>{0}));
  EXPECT_EQ(h.state.snapshot().all_messages.size(), 100u);
  const auto errors = h.status.messages("ERROR");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_TRUE(errors[0].starts_with("处理消息时发生错误: "));
  EXPECT_EQ(errors.back(), "获取完成，但有 2 页获取失败");
}

// Cookies are stored here but no user is set in the state, so the harvest ends before storing a
// number or closing the view.
TEST(HarvestDriver, WithoutALoggedInUserTheHarvestReportsAndStops) {
  ServiceFixture f;
  f.log_in();
  RecordingView view;
  f.http.set_handler([](const HttpRequest&) { return ScriptedHttp::ok("<img>"); });
  create_card_list_view(f.ctx, view, view);
  EXPECT_EQ(f.status.reports().back(),
            (testing::Report{"获取消息时发生错误: 没有登录用户", "ERROR"}));
  EXPECT_TRUE(view.stored.empty());
  for (const auto& e : view.events) EXPECT_TRUE(e.starts_with("text "));
}

}  // namespace
}  // namespace loomhaven
