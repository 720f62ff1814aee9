/*
 * Runs run_harvest against a scripted feed and judges it by the requests it makes, the waits and
 * events it tells, the messages it reports and the records it leaves in the session state. Account
 * turns each request into an answer, Harvest holds the logged-in fixture around it, and the
 * recording view takes both observer arguments. Tests of a resumed walk pass a ResumingSink as
 * well, which decides whether a page can be placed. The HTTP handler, the log and the depth limit
 * must be set before the run, since the harvest happens entirely inside that call.
 */
#include "harvest/harvest_driver.h"
#include "service/paced_wait.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>

#include "service/feed_fixture.h"
#include "support/recording_answer_log.h"
#include "support/recording_harvest.h"
#include "support/service_fixture.h"

namespace loomhaven {
namespace {

using testing::feed_body;
using testing::query_number;
using testing::RecordingHarvest;
using testing::ScriptedHttp;
using testing::ServiceFixture;

// An account of `items` items; the probe's answers hold "img" below that offset.
struct Account {
  long long items;
  std::map<long long, HttpResponse> page_override;  // by offset, for pages of 100

  // The count tells the two kinds of request apart: 10 is a probe step, which overrides never
  // touch, and the rest are pages. With 251 items the page at offset 200 gets feed_body(200, 251),
  // so 51 items. Only the offset is added to, so an item count at the type's maximum does not
  // overflow.
  HttpResponse answer(const HttpRequest& r) const {
    const long long offset = query_number(r, "offset");
    if (query_number(r, "count") == 10) {
      return ScriptedHttp::ok(offset < items ? "<img src=x>" : "nothing");
    }
    if (const auto it = page_override.find(offset); it != page_override.end()) return it->second;
    return ScriptedHttp::ok(feed_body(offset, std::min(items, offset + 100)));
  }
};

// Harvest stands for a session that is ready to run: it has both a login and a user in the state.
// The user's number 12345 also begins the key under which the feed size is stored.
struct Harvest : ServiceFixture {
  RecordingHarvest view;

  Harvest() {
    log_in("o0000012345");
    state.set_login_user(std::make_shared<User>("12345", "Me", endpoints));
  }
  // The account is moved into the handler, so the handler stays valid after this call. Page
  // overrides must therefore be set on the account before it is passed in.
  void run(Account account) {
    http.set_handler(
        [account = std::move(account)](const HttpRequest& r) { return account.answer(r); });
    run_harvest(ctx, view, view);
  }
  // Probe steps are left out, while repeated offsets stay in, in request order, so a retried page
  // shows up as many times as it was asked for.
  std::vector<long long> page_offsets() const {
    std::vector<long long> out;
    for (const auto& r : http.requests()) {
      if (query_number(r, "count") == 100) out.push_back(query_number(r, "offset"));
    }
    return out;
  }
};

TEST(HarvestDriver, FetchesEveryPageAndReportsProgress) {
  Harvest h;
  h.run(Account{251, {}});
  EXPECT_EQ(h.page_offsets(), (std::vector<long long>{0, 100, 200}));
  // The stored size is the last offset at which the probe still sees a picture, not the number of
  // items: offset 250 is below 251 and offset 251 is not.
  EXPECT_EQ(h.view.stored, (std::map<std::string, long long>{{"12345_message_count", 250}}));
  // Three pages have the indexes 0, 1 and 2, and each fraction is the index over the last index:
  // 0/2, 1/2, 2/2.
  EXPECT_EQ(h.view.fractions(), (std::vector<double>{0.0, 0.5, 1.0}));
  EXPECT_EQ(h.view.events, (std::vector<std::string>{"begun", "counting", "total", "page", "page",
                                                     "page", "end"}));
  ASSERT_EQ(h.view.totals.size(), 1u);
  EXPECT_EQ(h.view.totals[0].count, 250);
  EXPECT_EQ(h.view.totals[0].pages, 3);
  std::vector<std::size_t> items;
  for (const HarvestPage& page : h.view.pages) {
    // Before each push the list's size is the number of pages seen so far, so this checks that the
    // indexes run 0, 1, 2 without a gap.
    EXPECT_EQ(page.index, static_cast<long long>(items.size()));
    EXPECT_EQ(page.pages, 3);
    items.push_back(page.items);
  }
  EXPECT_EQ(items, (std::vector<std::size_t>{100, 100, 51}));
  EXPECT_EQ(h.view.outcome(), HarvestOutcome::complete);

  const auto info = h.status.messages("INFO");
  // Only the last three INFO messages are compared, so what was reported before the pages does not
  // matter. The total reads 2 although three pages are fetched, because 250 / 100 = 2.5 rounds to
  // the even 2.
  const std::vector<std::string> progress(info.end() - 3, info.end());
  EXPECT_EQ(progress, (std::vector<std::string>{"当前进度：0.0%  第 0 页/共 2 页",
                                                "当前进度：50.0%  第 1 页/共 2 页",
                                                "当前进度：100.0%  第 2 页/共 2 页"}));
  EXPECT_EQ(h.status.reports().back(), (testing::Report{"获取成功！", "SUCCESS"}));
  EXPECT_TRUE(h.status.messages("ERROR").empty());

  // Post-processing ran over every item: one message per distinct content.
  const auto snapshot = h.state.snapshot();
  EXPECT_EQ(snapshot.all_messages.size(), 251u);
  EXPECT_EQ(snapshot.friends.size(), 7u);
  EXPECT_FALSE(snapshot.most_interactive_user.empty());
}

// The total in the text comes from the stored size: 350 / 100 = 3.5 gives 4, 150 / 100 = 1.5 gives
// 2 and 49 / 100 gives 0. It is for display alone: every item still arrives, and the last page
// reads 100% even when its index is below the total.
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
    // A single page is at once the first and the last, so its fraction must be 1.0, where index
    // over last index would be 0 / 0.
    EXPECT_EQ(h.view.fractions().back(), 1.0);
  }
}

TEST(HarvestDriver, AnEmptyFeedStillAsksForOnePage) {
  Harvest h;
  h.run(Account{0, {}});
  // No offset showed a picture, so -1 is stored. The page at offset 0 is asked for all the same,
  // no progress is told, and an empty feed counts as a complete harvest.
  EXPECT_EQ(h.view.stored.at("12345_message_count"), -1);
  EXPECT_EQ(h.page_offsets(), (std::vector<long long>{0}));
  EXPECT_TRUE(h.view.fractions().empty());
  EXPECT_EQ(h.status.reports().back(), (testing::Report{"获取成功！", "SUCCESS"}));
  EXPECT_EQ(h.view.outcome(), HarvestOutcome::complete);
}

TEST(HarvestDriver, AStopDuringTheProbeFailsTheHarvestButShowsTheSummary) {
  Harvest h;
  h.http.set_handler([](const HttpRequest&) { return ScriptedHttp::ok("busy", "utf-8", 503); });
  run_harvest(h.ctx, h.view, h.view);
  EXPECT_TRUE(h.page_offsets().empty());
  // A number is stored even though every probe answer was refused, so a stored size does not prove
  // that the probe finished.
  EXPECT_EQ(h.view.stored.at("12345_message_count"), 5000000);
  EXPECT_EQ(h.status.reports().back(), (testing::Report{"获取失败，换个时间再来吧", "ERROR"}));
  EXPECT_EQ(h.view.outcome(), HarvestOutcome::stopped);
  // A stopped harvest still shows its results, even with no message kept; a cancelled or failed
  // one does not.
  EXPECT_TRUE(shows_results(h.view.ends.at(0)));
  EXPECT_TRUE(h.state.snapshot().all_messages.empty());
}

TEST(HarvestDriver, LostPagesAreCountedAndTheirNeighboursKept) {
  Harvest h;
  Account account{351, {}};
  account.page_override[100] = ScriptedHttp::ok("");                    // an empty text
  account.page_override[200] = ScriptedHttp::ok(std::string(80, 'x'));  // no item inside
  h.run(account);
  EXPECT_EQ(h.page_offsets(), (std::vector<long long>{0, 100, 200, 300}));
  // Page 0 brings 100 items and page 300 the last 51. The three errors are one for each lost page
  // and the closing count, and that count takes the place of the success message.
  EXPECT_EQ(h.state.snapshot().all_messages.size(), 151u);
  const auto errors = h.status.messages("ERROR");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors.back(), "获取完成，但有 2 页获取失败");
  EXPECT_EQ(h.status.reports().back().message, "获取完成，但有 2 页获取失败");
  EXPECT_TRUE(h.status.messages("SUCCESS").empty());
  EXPECT_EQ(h.view.outcome(), HarvestOutcome::pages_lost);
  EXPECT_EQ(h.view.ends.at(0).pages_lost, 2);
  EXPECT_EQ(h.view.pages.size(), 2u);  // only pages that brought items are done
}

TEST(HarvestDriver, APageRefusedFiveTimesStopsTheHarvest) {
  Harvest h;
  Account account{351, {}};
  account.page_override[100] = ScriptedHttp::ok("busy", "utf-8", 403);
  h.run(account);
  // The page at offset 100 is asked for five times and the pages at 200 and 300 never, since the
  // refusals end the whole walk and not just this page. The 100 messages of the first page stay.
  EXPECT_EQ(h.page_offsets(), (std::vector<long long>{0, 100, 100, 100, 100, 100}));
  EXPECT_TRUE(h.state.is_stop.load());
  EXPECT_EQ(h.state.snapshot().all_messages.size(), 100u);
  EXPECT_TRUE(h.status.contains("请求频繁，换个时间再试吧", "ERROR"));
  EXPECT_EQ(h.status.reports().back(), (testing::Report{"获取失败，换个时间再来吧", "ERROR"}));
  EXPECT_EQ(h.view.outcome(), HarvestOutcome::stopped);
  // The refused page's five attempts each waited their pacing first.
  std::vector<int> attempts;
  // Number 1 is each request's first attempt, so filtering it out leaves the repeats. A single run
  // from 2 to 5 shows that no other request was repeated.
  for (const Wait& w : h.view.waits) {
    if (w.reason == WaitReason::before_attempt && w.number > 1) attempts.push_back(w.number);
  }
  EXPECT_EQ(attempts, (std::vector<int>{2, 3, 4, 5}));
}

// A login that expires during the probe or between two pages: the harvest stops at the
// first logged-out answer without asking again, keeps what came, and ends as expired: never
// as a success, a lost page or an empty feed.
TEST(HarvestDriver, ALoggedOutAnswerEndsTheHarvestAsExpired) {
  // This body is sent with the same default status as an ordinary page, so the harvest can know it
  // only by its content.
  const std::string logged_out =
      R"(_Callback({code:-3000,subcode:-4001,message:"请先登录空间",default:0,data:{}});)";
  const struct {
    const char* name;
    long long expires_at;  // the first page answered as to a logged-out caller; -1: the probe
    std::vector<long long> pages;
    std::size_t kept;
  } cases[] = {
      {"during the probe", -1, {}, 0},
      {"at the second page", 100, {0, 100}, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harvest h;
    const Account account{351, {}};
    h.http.set_handler([&](const HttpRequest& r) {
      const bool page = query_number(r, "count") == 100;
      // With -1 every request is answered as logged out, the first probe step included. Otherwise
      // the probe runs normally and only pages from the given offset on are affected, so the size
      // is known before the login expires.
      if (c.expires_at < 0 || (page && query_number(r, "offset") >= c.expires_at)) {
        return ScriptedHttp::ok(logged_out);
      }
      return account.answer(r);
    });
    run_harvest(h.ctx, h.view, h.view);

    EXPECT_EQ(h.page_offsets(), c.pages);
    if (c.expires_at < 0) {
      // A single request in total shows that a logged-out answer is not retried and that the probe
      // does not go on to its next step.
      EXPECT_EQ(h.http.count(), 1u);
      EXPECT_TRUE(h.view.stored.empty()) << "a feed size from answers that said nothing of it";
    }
    EXPECT_EQ(h.view.outcome(), HarvestOutcome::login_expired);
    EXPECT_EQ(h.view.ends.at(0).pages_lost, 0);
    EXPECT_TRUE(shows_results(h.view.ends.at(0)));
    EXPECT_EQ(h.state.snapshot().all_messages.size(), c.kept);
    EXPECT_EQ(h.status.reports().back(), (testing::Report{"登录已过期，请重新扫码登录", "ERROR"}));
    EXPECT_EQ(h.status.messages("ERROR").size(), 1u);
    EXPECT_TRUE(h.status.messages("SUCCESS").empty());
    // Expiry must leave the stop flag alone: that flag marks a harvest ended by refusals, and this
    // ending has its own outcome.
    EXPECT_FALSE(h.state.is_stop.load());
  }
}

TEST(HarvestDriver, RefusalsThatStoppedAnEarlierHarvestDoNotStopTheNextOne) {
  Harvest h;
  // The flag lives in the session state and so outlasts a run. run_harvest has to clear it at the
  // start, or a harvest after a refused one would end without its pages.
  h.state.is_stop = true;  // as an earlier harvest of this process left it
  h.run(Account{151, {}});
  EXPECT_EQ(h.page_offsets(), (std::vector<long long>{0, 100}));
  EXPECT_EQ(h.view.outcome(), HarvestOutcome::complete);
  EXPECT_FALSE(h.state.is_stop.load());
  EXPECT_EQ(h.state.snapshot().all_messages.size(), 151u);
}

TEST(HarvestDriver, ThePauseBetweenPagesGrowsAfterARefusalAndShrinksBack) {
  Harvest h;
  int refusals_left = 2;
  const Account account{451, {}};
  h.http.set_handler([&refusals_left, account](const HttpRequest& r) {
    // The order of the conditions matters: the counter is lowered only for the page at offset 100,
    // so probe steps and other pages use up none of the two refusals.
    if (query_number(r, "count") == 100 && query_number(r, "offset") == 100 &&
        refusals_left-- > 0) {
      return ScriptedHttp::ok("busy", "utf-8", 503);
    }
    return account.answer(r);
  });
  run_harvest(h.ctx, h.view, h.view);
  EXPECT_EQ(h.view.outcome(), HarvestOutcome::complete);
  // The pacing before each page's first attempt: two refusals double it twice, each page
  // that comes halves it, never below the 2 seconds of the normal pacing.
  std::vector<long long> first_attempts;
  // Probe steps have first-attempt waits of their own. The first before_page wait marks the end of
  // the probe, and only waits after it are collected.
  bool in_pages = false;
  for (const Wait& w : h.view.waits) {
    if (w.reason == WaitReason::before_page) in_pages = true;
    if (in_pages && w.reason == WaitReason::before_attempt && w.number == 1) {
      first_attempts.push_back(
          std::chrono::duration_cast<std::chrono::seconds>(w.duration).count());
    }
  }
  // The page at 100 starts at 2 seconds; two refusals raise the pacing to 4 and then 8, and its
  // arrival halves it to 4, which the page at 200 waits. That page brings it down to 2, where it
  // stays for 300 and 400.
  EXPECT_EQ(first_attempts, (std::vector<long long>{2, 2, 4, 2, 2}));
}

// A sink that holds pages up to `held_up_to` from an earlier run, and plans a resume.
class ResumingSink final : public PageSink {
 public:
  explicit ResumingSink(long long checkpoint, long long held_up_to)
      : checkpoint_(checkpoint), held_up_to_(held_up_to) {}
  HarvestPlan begin(const HarvestStart&) override {
    HarvestPlan plan;
    // held_up_to_ is the offset of the last page held, so the items held reach 100 further, to
    // that page's end.
    plan.held_items = held_up_to_ + 100;
    plan.walks.push_back(PlannedWalk{7, WalkKind::full, checkpoint_, true});
    return plan;
  }
  // Each place is recorded before it is judged, so pages that could not be placed are in the list
  // too. An unplaced page reports no new items, and this receipt is what makes the harvest step
  // further back.
  PageReceipt put_page(const PagePlace& place, const std::vector<FeedItem>& items) override {
    places.push_back(place);
    PageReceipt receipt;
    // Placed by what it shares with what is held, or by following a page kept before.
    receipt.anchored = place.offset <= held_up_to_ || place.follows_last;
    receipt.new_items = receipt.anchored ? static_cast<int>(items.size()) : 0;
    return receipt;
  }
  void note_feed_size(std::int64_t, std::int64_t) override {}
  void complete_walk(std::int64_t walk) override { completed.push_back(walk); }
  void end(HarvestOutcome outcome, const DateTime&) override { outcomes.push_back(outcome); }
  // Nothing is loaded into the session state, so tests with this sink judge the harvest by
  // requests, places and outcomes, not by messages.
  void load_into(SessionState&) override {}

  std::vector<PagePlace> places;
  std::vector<std::int64_t> completed;
  std::vector<HarvestOutcome> outcomes;

 private:
  long long checkpoint_;
  long long held_up_to_;
};

TEST(HarvestDriver, AResumeStepsBackFromItsCheckpointUntilItMeetsWhatIsHeld) {
  const struct {
    const char* name;
    bool page_200_lost;
    std::vector<long long> offsets;
    HarvestOutcome outcome;
  } cases[] = {
      // 200 shares nothing with what is held: one page further back, then on to the end.
      {"moved", false, {200, 100, 200, 300, 400}, HarvestOutcome::complete},
      // A page lost before anything was placed is passed by stepping back too; once placed,
      // the walk goes on past it and holds its checkpoint there.
      {"lost", true, {200, 100, 200, 300, 400}, HarvestOutcome::pages_lost},
  };
  for (const auto& c : cases) {
    Harvest h;
    Account account{351, {}};
    if (c.page_200_lost) account.page_override[200] = ScriptedHttp::ok("");
    h.http.set_handler([account](const HttpRequest& r) { return account.answer(r); });
    // With the checkpoint at 300 the walk starts one page before it, at 200. That is above 100,
    // the last page held, so it steps back to 100, which is placed, and from there goes forward
    // again.
    ResumingSink sink(300, 100);
    const HarvestEnd end = run_harvest(h.ctx, h.view, h.view, sink);
    EXPECT_EQ(end.outcome, c.outcome) << c.name;
    EXPECT_EQ(h.page_offsets(), c.offsets) << c.name;
    EXPECT_TRUE(h.view.stored.empty()) << c.name << ": no probe";
    ASSERT_FALSE(sink.places.empty()) << c.name;
    const PagePlace& last = sink.places.back();
    EXPECT_EQ(last.offset, 300) << c.name;
    EXPECT_TRUE(last.follows_last) << c.name;
    // The next offset is where a later run would take up the walk. Normally it moves past the page
    // to 400; with a page lost it stays at 200, and the walk is not completed, so that the loss
    // can be made good.
    EXPECT_EQ(last.next_offset, c.page_200_lost ? 200 : 400) << c.name;
    EXPECT_EQ(sink.completed.size(), c.page_200_lost ? 0u : 1u) << c.name;
    EXPECT_EQ(sink.outcomes,
              std::vector<HarvestOutcome>{c.page_200_lost ? HarvestOutcome::pages_lost
                                                          : HarvestOutcome::complete})
        << c.name;
  }
}

TEST(HarvestDriver, AFeedThatNeverEndsIsFollowedAsDeepAsTheProbeLooksAndNoFurther) {
  // Items at every offset; the depth made shallow, so that the walks take four pages and
  // not a hundred thousand.
  const Account endless{std::numeric_limits<long long>::max(), {}};
  {
    SCOPED_TRACE("a first harvest");
    Harvest h;
    h.ctx.deepest_offset = 300;
    h.run(endless);
    EXPECT_EQ(h.view.stored.at("12345_message_count"), 300);
    // The limit is an offset and is included: a depth of 300 still fetches the page at 300, which
    // makes four pages and 400 messages. Reaching it counts as the end of the feed, so the outcome
    // is complete.
    EXPECT_EQ(h.page_offsets(), (std::vector<long long>{0, 100, 200, 300}));
    EXPECT_EQ(h.view.outcome(), HarvestOutcome::complete);
    EXPECT_EQ(h.state.snapshot().all_messages.size(), 400u);
  }
  {
    SCOPED_TRACE("a walk without the probe");
    Harvest h;
    h.ctx.deepest_offset = 300;
    h.http.set_handler([endless](const HttpRequest& r) { return endless.answer(r); });
    ResumingSink sink(200, 100);
    EXPECT_EQ(run_harvest(h.ctx, h.view, h.view, sink).outcome, HarvestOutcome::complete);
    // One page before the checkpoint of 200 is 100, which the sink holds, so the walk is placed at
    // once and never steps back. Without a probe to tell the size, the depth limit alone ends it.
    EXPECT_EQ(h.page_offsets(), (std::vector<long long>{100, 200, 300}));
    EXPECT_EQ(sink.completed.size(), 1u);
  }
}

TEST(HarvestDriver, ACancelledHarvestEndsQuietly) {
  for (const long long cancel_at_offset : {100LL, -1LL}) {  // in the page loop, in the probe
    Harvest h;
    const Account account{351, {}};
    h.http.set_handler([&h, account, cancel_at_offset](const HttpRequest& r) {
      const bool probing = query_number(r, "count") == 10;
      // The count already includes the request being answered, so the cancel falls in the fifth
      // probe step, and no sixth may follow.
      if ((cancel_at_offset < 0 && probing && h.http.count() == 5) ||
          (!probing && query_number(r, "offset") == cancel_at_offset)) {
        h.cancel.cancel();
      }
      return account.answer(r);
    });
    const std::size_t reports_at_cancel = [&] {
      run_harvest(h.ctx, h.view, h.view);
      return h.status.reports().size();
    }();
    const auto requests = h.http.count();
    // The request carries the harvest's own cancel token, so that whoever performs it can see the
    // cancel while it is under way.
    EXPECT_EQ(h.http.requests().back().cancel, &h.cancel);
    EXPECT_EQ(h.view.outcome(), HarvestOutcome::cancelled);
    EXPECT_FALSE(shows_results(h.view.ends.at(0)));
    EXPECT_TRUE(h.status.messages("ERROR").empty());
    EXPECT_TRUE(h.status.messages("SUCCESS").empty());
    EXPECT_EQ(h.status.reports().size(), reports_at_cancel);
    if (cancel_at_offset < 0) {
      EXPECT_EQ(requests, 5u);
      EXPECT_TRUE(h.view.stored.empty());
    } else {
      EXPECT_EQ(h.page_offsets().back(), 100);
      // The page at 100 is answered after the cancel, yet it brings no progress: only the first
      // page's 0.0 was told.
      EXPECT_EQ(h.view.fractions(), (std::vector<double>{0.0}));
    }
  }
}

TEST(HarvestDriver, ALogoutMidHarvestLosesTheRemainingPages) {
  Harvest h;
  const Account account{251, {}};
  h.http.set_handler([&h, account](const HttpRequest& r) {
    // The session is cleared while the first page is being answered, so that page is still taken.
    // The pages at 100 and 200 fail before they reach HTTP, which is why just one page request is
    // seen and two pages are lost.
    if (query_number(r, "count") == 100) h.session.clear();
    return account.answer(r);
  });
  run_harvest(h.ctx, h.view, h.view);
  EXPECT_EQ(h.page_offsets(), (std::vector<long long>{0}));
  EXPECT_EQ(h.state.snapshot().all_messages.size(), 100u);
  const auto errors = h.status.messages("ERROR");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_TRUE(errors[0].starts_with("处理消息时发生错误: "));
  EXPECT_EQ(errors.back(), "获取完成，但有 2 页获取失败");
  EXPECT_EQ(h.view.outcome(), HarvestOutcome::pages_lost);
}

TEST(HarvestDriver, WithoutALoggedInUserTheHarvestReportsAndStops) {
  // The plain ServiceFixture is used because the Harvest constructor would set a user. Here there
  // is a login but no user in the state, and the handler would answer any request, so a count of
  // zero means that none was made.
  ServiceFixture f;
  f.log_in();
  RecordingHarvest view;
  f.http.set_handler([](const HttpRequest&) { return ScriptedHttp::ok("<img>"); });
  run_harvest(f.ctx, view, view);
  EXPECT_EQ(f.status.reports().back(),
            (testing::Report{"获取消息时发生错误: 没有登录用户", "ERROR"}));
  EXPECT_TRUE(view.stored.empty());
  // Nothing is asked of the service for nobody.
  EXPECT_EQ(f.http.count(), 0u);
  EXPECT_EQ(view.events, (std::vector<std::string>{"end"}));
  EXPECT_EQ(view.outcome(), HarvestOutcome::failed);
  EXPECT_EQ(view.ends.at(0).error, "没有登录用户");
  EXPECT_FALSE(shows_results(view.ends.at(0)));
}

TEST(HarvestDriver, EveryWaitIsToldWithItsReasonAndItsEnd) {
  Harvest h;
  h.run(Account{151, {}});
  const auto& waits = h.view.waits;
  EXPECT_EQ(waits.size(), h.sleeper.waits().size());
  // Both sizes bound the loop because the EXPECT above does not end the test when they differ.
  for (std::size_t i = 0; i < waits.size() && i < h.sleeper.waits().size(); ++i) {
    EXPECT_EQ(waits[i].duration, h.sleeper.waits()[i]) << i;
  }
  // The probe: each step's pacing, then its pause; then each page's pause and pacing.
  ASSERT_GE(waits.size(), 6u);
  EXPECT_EQ(waits[0].reason, WaitReason::before_attempt);
  EXPECT_EQ(waits[0].number, 1);
  EXPECT_EQ(waits[1].reason, WaitReason::after_probe_step);
  // With 151 items there are two pages, each with a pause of 1 second and a pacing of 2, so the
  // last four waits are the page waits. The size check above keeps this range inside the list.
  const std::vector<Wait> last(waits.end() - 4, waits.end());
  const struct {
    WaitReason reason;
    int number;
    std::chrono::milliseconds duration;
  } pages[] = {{WaitReason::before_page, 0, std::chrono::seconds(1)},
               {WaitReason::before_attempt, 1, std::chrono::seconds(2)},
               {WaitReason::before_page, 0, std::chrono::seconds(1)},
               {WaitReason::before_attempt, 1, std::chrono::seconds(2)}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(last[i].reason, pages[i].reason) << i;
    EXPECT_EQ(last[i].number, pages[i].number) << i;
    EXPECT_EQ(last[i].duration, pages[i].duration) << i;
  }
  // Back at the clock's time plus the wait (the fixture's clock stands at 09:30:00).
  EXPECT_EQ(last[0].until, (DateTime{2024, 5, 1, 9, 30, 1}));
  // The fixture's clock does not move on during a wait, so each end is counted from 09:30:00: the
  // second reads 09:30:02, not 09:30:03.
  EXPECT_EQ(last[1].until, (DateTime{2024, 5, 1, 9, 30, 2}));
}

// The service changed its markup: the answer holds item entries and the parser takes none.
// That is not the end of the feed: the harvest stops there, keeps what came before, leaves
// its checkpoint before the page and says why, naming the page.
TEST(HarvestDriver, APageWhoseEntriesYieldNoItemEndsTheHarvestAsFormatChanged) {
  std::string unknown = feed_body(100, 200);
  // The replacement begins with the very text searched for, so the search must resume after all
  // its 19 characters; from the same position it would find the text again without end.
  for (std::size_t at = 0; (at = unknown.find("f-single f-s-s", at)) != std::string::npos;) {
    unknown.replace(at, 14, "f-single f-s-s f-v2");
    at += 19;
  }
  const struct {
    const char* name;
    bool answers_kept;
    const char* report;
  } cases[] = {
      {"answers kept", true,
       "页面格式可能已改变：第 1 页的内容没有被识别，原始内容已保存，请更新 Loomhaven"},
      {"answers not kept", false, "页面格式可能已改变：第 1 页的内容没有被识别，请更新 Loomhaven"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harvest h;
    testing::RecordingAnswerLog log;
    // Without a log the harvest runs the same way, but its report must not claim that the raw
    // answer was saved.
    if (c.answers_kept) h.ctx.answers = &log;
    Account account{351, {}};
    account.page_override[100] = ScriptedHttp::ok(unknown);
    h.run(account);

    // The pages at 200 and 300 are not asked for: unlike a lost page, a page whose entries cannot
    // be read ends the walk.
    EXPECT_EQ(h.page_offsets(), (std::vector<long long>{0, 100}));
    EXPECT_EQ(h.view.outcome(), HarvestOutcome::format_changed);
    EXPECT_TRUE(shows_results(h.view.ends.at(0)));
    EXPECT_EQ(h.view.ends.at(0).error, c.report);
    EXPECT_EQ(h.status.reports().back(), (testing::Report{c.report, "ERROR"}));
    EXPECT_TRUE(h.status.messages("SUCCESS").empty());
    EXPECT_EQ(h.state.snapshot().all_messages.size(), 100u);
    // Every answer the paced request saw went to the log, the unreadable one last.
    if (c.answers_kept) {
      ASSERT_FALSE(log.kept.empty());
      // The log must hold the body exactly as it came, since it is the only copy of what the
      // parser could not read.
      EXPECT_EQ(log.kept.back().body, unknown);
    }
  }
}

// An answer that cannot be kept cannot be taken either: the harvest fails with the reason
// rather than go on with pages whose answers are lost.
TEST(HarvestDriver, AnAnswerThatCannotBeKeptEndsTheHarvest) {
  Harvest h;
  testing::RecordingAnswerLog log;
  // The log fails from the first answer on, so the harvest ends before any item is taken. The
  // error is searched for a part of its text, which leaves room for the reason around it.
  log.fail = true;
  h.ctx.answers = &log;
  h.run(Account{150, {}});
  EXPECT_EQ(h.view.outcome(), HarvestOutcome::failed);
  EXPECT_NE(h.view.ends.at(0).error.find("原始内容无法保存"), std::string::npos);
  EXPECT_TRUE(h.state.snapshot().all_messages.empty());
}

}  // namespace
}  // namespace loomhaven
