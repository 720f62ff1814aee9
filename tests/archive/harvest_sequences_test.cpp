// Harvests that end early, resume, update and walk again, through the archive against the
// service double: whatever the sequence, the lists and the files they give are those of one
// uninterrupted harvest of the same final feed (read with the same clock), and each harvest
// asks the service only for what it needs. The account holds the traps that show a wrong
// order: texts said again, posts sent twice, times that tell little or nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "harvest_fixture.h"

namespace loomhaven {
namespace {

using testing::FakeAccount;
using testing::is_feed_page_request;
using testing::TempDir;

constexpr int account_items = 250;  // pages at 0, 100 and 200

fakeqzone::Options account_options(bool repeats = true) {
  fakeqzone::Options options;
  options.items = account_items;
  options.seed = 11;
  options.repeats = repeats;
  return options;
}

// How many messages the lists show for the double's items in these ranges [first, end):
// one per text.
std::size_t texts_of(const FakeAccount& account, std::vector<std::pair<int, int>> ranges) {
  std::set<std::string> texts;
  for (const auto& [first, end] : ranges) {
    for (int i = first; i < end; ++i) texts.insert(account.fake.item(i).content);
  }
  return texts.size();
}

// The files of one uninterrupted harvest of the account as it stands.
std::map<std::string, std::string> uninterrupted(FakeAccount& account, const TempDir& dir) {
  const auto end = account.harvest(dir.path() / "whole");
  EXPECT_EQ(end.outcome, HarvestOutcome::complete);
  return account.exports(dir.path() / "whole-files");
}

// Runs `act` as the harvest asks for its page-th page of 100 (counted from 1).
void on_page_request(FakeAccount& account, int page, std::function<void()> act) {
  auto seen = std::make_shared<int>(0);
  account.http.before = [seen, page, act = std::move(act)](const HttpRequest& request) {
    if (is_feed_page_request(request) && ++*seen == page) act();
  };
}

TEST(HarvestSequences, AHarvestEndedAtARandomPageResumesFromItsCheckpointWithoutTheProbe) {
  // A login that lives on: the harvest's own cancellation is the person's stop.
  const Cancellation live_login;
  const struct {
    const char* how;
    HarvestOutcome outcome;
    std::function<void(FakeAccount&)> end_it;
    const Cancellation* login;
  } cases[] = {
      {"refused", HarvestOutcome::stopped,
       [](FakeAccount& a) { a.fake.set_busy_window(1, std::chrono::hours(1)); }, nullptr},
      {"cancelled", HarvestOutcome::cancelled, [](FakeAccount& a) { a.cancel->cancel(); }, nullptr},
      {"stopped by the person", HarvestOutcome::interrupted,
       [](FakeAccount& a) { a.cancel->cancel(); }, &live_login},
      {"login expired", HarvestOutcome::login_expired,
       [](FakeAccount& a) { a.fake.set_logged_out_after(0); }, nullptr},
  };
  // Every page between the first and the last.
  for (const auto& [c, page] : {std::pair{cases[0], 1},
                                {cases[0], 2},
                                {cases[1], 1},
                                {cases[1], 2},
                                {cases[2], 1},
                                {cases[2], 2},
                                {cases[3], 1},
                                {cases[3], 2}}) {
    TempDir dir;
    FakeAccount account(account_options());
    const auto whole = uninterrupted(account, dir);

    SCOPED_TRACE(std::string{c.how} + " at page " + std::to_string(page));
    on_page_request(account, page + 1, [&account, &c] { c.end_it(account); });
    HarvestOptions options;
    options.login = c.login;
    EXPECT_EQ(account.harvest(dir.path() / "seq", options).outcome, c.outcome);
    const StateSnapshot shown = account.state->snapshot();
    if (c.outcome == HarvestOutcome::stopped) {
      EXPECT_TRUE(account.status->contains("获取失败，换个时间再来吧", "ERROR"));
    }
    if (c.outcome == HarvestOutcome::interrupted) {
      EXPECT_TRUE(
          account.status->contains("已取消获取，已获取的内容已保存，下次从中断处继续", "SUCCESS"));
      EXPECT_EQ(Archive(Archive::file_in(dir.path() / "seq" / "123456789")).last_run()->outcome,
                HarvestOutcome::cancelled);
    }
    if (c.outcome == HarvestOutcome::login_expired) {
      EXPECT_TRUE(account.status->contains("登录已过期，请重新扫码登录", "ERROR"));
      EXPECT_TRUE(account.status->messages("SUCCESS").empty());
      Archive archive(Archive::file_in(dir.path() / "seq" / "123456789"));
      EXPECT_EQ(archive.last_run()->outcome, HarvestOutcome::login_expired);
      // The checkpoint is where the last page kept left it.
      const std::vector<WalkInfo> open = archive.open_walks();
      ASSERT_EQ(open.size(), 1u);
      EXPECT_EQ(open[0].next_offset, page * 100);
    }
    // What came before the end is sorted into the lists all the same (one message per
    // text), unless logout or close ended the harvest (the pages as they came).
    EXPECT_EQ(shown.all_messages.size(), c.outcome == HarvestOutcome::cancelled
                                             ? static_cast<std::size_t>(page * 100)
                                             : texts_of(account, {{0, page * 100}}));
    EXPECT_EQ(shown.user_says.empty(), c.outcome == HarvestOutcome::cancelled);

    account.http.before = nullptr;
    account.fake.set_busy_window(1, std::chrono::milliseconds(0));
    account.fake.set_logged_out_after(std::nullopt);  // a new login
    EXPECT_EQ(account.harvest(dir.path() / "seq").outcome, HarvestOutcome::complete);
    EXPECT_EQ(account.recorder->probes(), 0);
    // From the page before the checkpoint to the end of the feed, and the empty page after.
    EXPECT_EQ(account.feed_page_requests(), static_cast<std::size_t>(3 - page + 1 + 1));
    EXPECT_EQ(account.exports(dir.path() / "seq-files"), whole);
    // The resume's progress goes on from where the walk stood, out of the probe's pages.
    ASSERT_FALSE(account.recorder->totals.empty());
    EXPECT_FALSE(account.recorder->totals.front().probed);
    EXPECT_EQ(account.recorder->totals.front().pages, 3);
    EXPECT_EQ(account.recorder->totals.front().first_page, page - 1);
    ASSERT_EQ(account.recorder->begins.size(), 1u);
    EXPECT_EQ(account.recorder->begins[0].mode, HarvestMode::resume);
    EXPECT_EQ(account.recorder->begins[0].held_items, page * 100);
  }
}

TEST(HarvestSequences, AnUpdateFetchesOnlyTheNewItemsOnTop) {
  TempDir dir;
  FakeAccount account(account_options());
  ASSERT_EQ(account.harvest(dir.path() / "seq").outcome, HarvestOutcome::complete);

  account.fake.add_items_on_top(50);
  const HarvestEnd update = account.harvest(dir.path() / "seq");
  EXPECT_EQ(update.outcome, HarvestOutcome::complete);
  ASSERT_EQ(account.recorder->begins.size(), 1u);
  EXPECT_EQ(account.recorder->begins[0].mode, HarvestMode::update);
  EXPECT_EQ(account.recorder->begins[0].held_items, account_items);
  EXPECT_EQ(account.recorder->probes(), 0);
  EXPECT_EQ(account.feed_page_requests(), 1u);
  const auto updated = account.exports(dir.path() / "seq-files");

  Archive archive(Archive::file_in(dir.path() / "seq" / "123456789"));
  EXPECT_EQ(archive.message_count(), account_items + 50);
  EXPECT_EQ(archive.last_run()->new_items, 50);
  EXPECT_EQ(updated, uninterrupted(account, dir));
}

TEST(HarvestSequences, ItemsDeletedBeforeAResumeFallIntoNoHoleAndStayInTheArchive) {
  TempDir dir;
  FakeAccount account(account_options());
  const auto whole = uninterrupted(account, dir);

  // Pages 0 and 100 held; then items on both, one at the checkpoint's edge, vanish, and
  // what follows moves up across the checkpoint.
  on_page_request(account, 3, [&account] { account.cancel->cancel(); });
  ASSERT_EQ(account.harvest(dir.path() / "seq").outcome, HarvestOutcome::cancelled);
  account.http.before = nullptr;
  account.fake.delete_items({5, 120, 199});

  EXPECT_EQ(account.harvest(dir.path() / "seq").outcome, HarvestOutcome::complete);
  EXPECT_EQ(account.exports(dir.path() / "seq-files"), whole);
}

TEST(HarvestSequences, AnItemFirstSeenWithARelativeTimeIsOneRecordWhenSeenAgain) {
  TempDir dir;
  // Two readings at different times: an item whose time says nothing shows the time of
  // the reading, so the account here has none.
  FakeAccount account(account_options(false));
  // The newest items are minutes old at the first reading and from yesterday at the next.
  const DateTime first{2024, 5, 20, 22, 0, 0};
  const DateTime next{2024, 5, 21, 9, 0, 0};
  account.fake.set_read_at(first);
  account.clock = std::make_unique<testing::FixedClock>(first);
  ASSERT_EQ(account.harvest(dir.path() / "seq").outcome, HarvestOutcome::complete);
  EXPECT_EQ(account.state->snapshot().all_messages.front()->time, account.fake.published(0));

  account.fake.set_read_at(next);
  account.clock = std::make_unique<testing::FixedClock>(next);
  account.fake.add_items_on_top(3);
  ASSERT_EQ(account.harvest(dir.path() / "seq").outcome, HarvestOutcome::complete);
  EXPECT_EQ(account.feed_page_requests(), 1u);
  {
    Archive archive(Archive::file_in(dir.path() / "seq" / "123456789"));
    EXPECT_EQ(archive.message_count(), account_items + 3);
  }
  const auto updated = account.exports(dir.path() / "seq-files");
  EXPECT_EQ(updated, uninterrupted(account, dir));
}

TEST(HarvestSequences, ALostPageIsReportedItsNeighboursKeptAndTheNextHarvestFillsIt) {
  TempDir dir;
  FakeAccount account(account_options());
  const auto whole = uninterrupted(account, dir);

  on_page_request(account, 2,
                  [&account] { account.fake.set_feed_fault(fakeqzone::FeedFault::empty_text, 1); });
  const HarvestEnd lost = account.harvest(dir.path() / "seq");
  EXPECT_EQ(lost.outcome, HarvestOutcome::pages_lost);
  EXPECT_EQ(lost.pages_lost, 1);
  EXPECT_EQ(account.state->snapshot().all_messages.size(),
            texts_of(account, {{0, 100}, {200, account_items}}));
  {
    Archive archive(Archive::file_in(dir.path() / "seq" / "123456789"));
    ASSERT_EQ(archive.open_walks().size(), 1u);
    EXPECT_EQ(archive.open_walks()[0].next_offset, 100);
  }

  account.http.before = nullptr;
  EXPECT_EQ(account.harvest(dir.path() / "seq").outcome, HarvestOutcome::complete);
  EXPECT_EQ(account.exports(dir.path() / "seq-files"), whole);
}

TEST(HarvestSequences, PatienceWaitsOutABusyServiceWithinOneHarvest) {
  TempDir dir;
  FakeAccount account(account_options());
  const auto whole = uninterrupted(account, dir);

  account.patience = std::chrono::minutes(60);
  on_page_request(account, 2,
                  [&account] { account.fake.set_busy_window(1, std::chrono::minutes(3)); });
  EXPECT_EQ(account.harvest(dir.path() / "seq").outcome, HarvestOutcome::complete);
  const auto info = account.status->messages("INFO");
  EXPECT_TRUE(std::any_of(info.begin(), info.end(), [](const std::string& m) {
    return m.starts_with("服务繁忙，将于 ") && m.ends_with(" 继续（第 2 次等待）");
  }));
  EXPECT_FALSE(account.status->contains("请求频繁，换个时间再试吧", "ERROR"));
  EXPECT_EQ(account.exports(dir.path() / "seq-files"), whole);
}

TEST(HarvestSequences, AFullWalkOnRequestGoesOverTheWholeFeedAgainWithoutTheProbe) {
  TempDir dir;
  FakeAccount account(account_options());
  ASSERT_EQ(account.harvest(dir.path() / "seq").outcome, HarvestOutcome::complete);
  const auto first = account.exports(dir.path() / "first-files");

  EXPECT_EQ(account.harvest(dir.path() / "seq", HarvestOptions{true}).outcome,
            HarvestOutcome::complete);
  EXPECT_EQ(account.recorder->probes(), 0);
  EXPECT_EQ(account.feed_page_requests(), 4u);  // three pages and the empty one after them
  EXPECT_EQ(account.exports(dir.path() / "again-files"), first);
  Archive archive(Archive::file_in(dir.path() / "seq" / "123456789"));
  EXPECT_EQ(archive.message_count(), account_items);
  EXPECT_EQ(archive.last_run()->kind, HarvestMode::full);
}

}  // namespace
}  // namespace loomhaven
