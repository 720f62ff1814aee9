/*
 * Pins the words that harvest modes and outcomes are stored under, the Chinese texts shown for
 * them, and the closing status report made from a HarvestEnd. Modes survive a trip through their
 * stored word unchanged, while outcomes need not, so the outcome table lists separately what is
 * read back.
 */
#include <gtest/gtest.h>

#include "harvest/run_names.h"
#include "model/status.h"

namespace loomhaven {
namespace {

// The words archives written by every earlier version hold: a change here would make them
// read as another kind or outcome.
TEST(RunNamesTest, KindsAndOutcomesKeepTheWordsArchivesHold) {
  const struct {
    HarvestMode mode;
    std::string_view stored;
    std::string_view shown;
  } modes[] = {
      {HarvestMode::first, "first", "首次获取"},
      {HarvestMode::resume, "resume", "续传"},
      {HarvestMode::update, "update", "更新"},
      {HarvestMode::full, "full", "完整获取"},
  };
  for (const auto& c : modes) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(stored_name(c.mode), c.stored);
    EXPECT_EQ(mode_from_stored(c.stored), c.mode);
    EXPECT_EQ(mode_text(c.mode), c.shown);
  }
  // An outcome-like word is no mode and reads as nothing; the outcome reader below turns the same
  // word into failed instead.
  EXPECT_EQ(mode_from_stored("success"), std::nullopt);
  EXPECT_EQ(mode_text(std::nullopt), "未知");

  // interrupted shares the stored word "cancelled" and so reads back as cancelled: the difference
  // is lost once stored. Some words also differ from the enumerator, such as "refused" for
  // stopped.
  const struct {
    HarvestOutcome outcome;
    std::string_view stored;
    HarvestOutcome read_back;
    std::string_view run_text;
  } outcomes[] = {
      {HarvestOutcome::complete, "complete", HarvestOutcome::complete, "成功"},
      {HarvestOutcome::pages_lost, "pages_lost", HarvestOutcome::pages_lost,
       "完成，但有页面获取失败，下次补上"},
      {HarvestOutcome::stopped, "refused", HarvestOutcome::stopped,
       "服务拒绝请求过于频繁，下次从检查点继续"},
      {HarvestOutcome::login_expired, "expired", HarvestOutcome::login_expired,
       "登录已过期，下次从检查点继续"},
      {HarvestOutcome::format_changed, "format_changed", HarvestOutcome::format_changed,
       "页面格式可能已改变，请更新 Loomhaven"},
      {HarvestOutcome::cancelled, "cancelled", HarvestOutcome::cancelled,
       "已中断，下次从检查点继续"},
      {HarvestOutcome::interrupted, "cancelled", HarvestOutcome::cancelled,
       "已中断，下次从检查点继续"},
      {HarvestOutcome::failed, "failed", HarvestOutcome::failed, "失败"},
  };
  for (const auto& c : outcomes) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(stored_name(c.outcome), c.stored);
    EXPECT_EQ(outcome_from_stored(c.stored), c.read_back);
    EXPECT_EQ(run_outcome_text(c.outcome), c.run_text);
  }
  // A word no version wrote, and a run that never ended.
  EXPECT_EQ(outcome_from_stored("success"), HarvestOutcome::failed);
  // A run without a recorded outcome has its own text, distinct from the one for cancelled, though
  // both say the next run continues from the checkpoint.
  EXPECT_EQ(run_outcome_text(std::nullopt), "未正常结束（进程被终止或断电），下次从检查点继续");
}

TEST(RunNamesTest, TheStatusLineEndsOnlyTheHarvestsThatRanToTheirEnd) {
  // An absent text means no report is made at all, and the type in that row is then not compared.
  // The count is worked into the pages_lost text, so 3 gives "有 3 页"; format_changed passes its
  // own message through, while the "boom" of failed is not reported here.
  const struct {
    HarvestEnd end;
    std::optional<std::string> text;
    std::string_view type;
  } cases[] = {
      {{HarvestOutcome::complete, 0, {}}, "获取成功！", status::success},
      {{HarvestOutcome::pages_lost, 3, {}}, "获取完成，但有 3 页获取失败", status::error},
      {{HarvestOutcome::stopped, 0, {}}, "获取失败，换个时间再来吧", status::error},
      {{HarvestOutcome::login_expired, 0, {}}, "登录已过期，请重新扫码登录", status::error},
      {{HarvestOutcome::format_changed, 0, "页面格式可能已改变：第 2 页…"},
       "页面格式可能已改变：第 2 页…",
       status::error},
      {{HarvestOutcome::cancelled, 0, {}}, std::nullopt, {}},
      {{HarvestOutcome::interrupted, 0, {}}, std::nullopt, {}},
      {{HarvestOutcome::failed, 0, "boom"}, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    const auto report = end_report(c.end);
    // Must stop the test on a mismatch: the lines below dereference both optionals, and the skip
    // after this checks just one of them.
    ASSERT_EQ(report.has_value(), c.text.has_value());
    if (!report) continue;
    EXPECT_EQ(report->text, *c.text);
    EXPECT_EQ(report->type, c.type);
  }
}

}  // namespace
}  // namespace loomhaven
