#include "harvest/run_names.h"

#include <array>

#include "model/status.h"

namespace loomhaven {

namespace {

struct ModeRow {
  HarvestMode mode;
  std::string_view stored;
  std::string_view shown;
};

// The stored kind is what the archive planned, which the progress view may tell apart
// from: a full walk asked for on an empty archive is stored as "full" while the progress
// shows a first harvest, and a new walk begun because no earlier one is left open is
// stored as "first" while the progress shows a full walk.
constexpr std::array<ModeRow, 4> modes{{
    {HarvestMode::first, "first", "首次获取"},
    {HarvestMode::resume, "resume", "续传"},
    {HarvestMode::update, "update", "更新"},
    {HarvestMode::full, "full", "完整获取"},
}};

struct OutcomeRow {
  HarvestOutcome outcome;
  std::string_view stored;
  // How a stored run reads on the start page and in the status.
  std::string_view run_text;
  // The status line at the harvest's end ({} stands for the pages lost, {error} for the
  // end's error); empty when the outcome's own handling reports it.
  std::string_view end_text;
  std::string_view end_type;
};

// Eight outcomes, seven stored words (a run that never ended has none). The first row with a
// word is the one it reads back as.
constexpr std::array<OutcomeRow, 8> outcomes{{
    {HarvestOutcome::complete, "complete", "成功", "获取成功！", status::success},
    {HarvestOutcome::pages_lost, "pages_lost", "完成，但有页面获取失败，下次补上",
     "获取完成，但有 {} 页获取失败", status::error},
    {HarvestOutcome::stopped, "refused", "服务拒绝请求过于频繁，下次从检查点继续",
     "获取失败，换个时间再来吧", status::error},
    {HarvestOutcome::login_expired, "expired", "登录已过期，下次从检查点继续",
     "登录已过期，请重新扫码登录", status::error},
    // The end's own error text names the page.
    {HarvestOutcome::format_changed, "format_changed", "页面格式可能已改变，请更新 Loomhaven",
     "{error}", status::error},
    {HarvestOutcome::cancelled, "cancelled", "已中断，下次从检查点继续", "", status::info},
    {HarvestOutcome::interrupted, "cancelled", "已中断，下次从检查点继续", "", status::info},
    {HarvestOutcome::failed, "failed", "失败", "", status::info},
}};

constexpr std::string_view never_ended = "未正常结束（进程被终止或断电），下次从检查点继续";

const OutcomeRow& row_of(HarvestOutcome outcome) {
  for (const OutcomeRow& row : outcomes) {
    if (row.outcome == outcome) return row;
  }
  return outcomes.back();
}

}  // namespace

std::string_view stored_name(HarvestMode mode) {
  for (const ModeRow& row : modes) {
    if (row.mode == mode) return row.stored;
  }
  return modes.front().stored;
}

std::optional<HarvestMode> mode_from_stored(std::string_view word) {
  for (const ModeRow& row : modes) {
    if (row.stored == word) return row.mode;
  }
  return std::nullopt;
}

std::string_view mode_text(const std::optional<HarvestMode>& mode) {
  if (!mode) return "未知";
  for (const ModeRow& row : modes) {
    if (row.mode == *mode) return row.shown;
  }
  return "未知";
}

std::string_view stored_name(HarvestOutcome outcome) { return row_of(outcome).stored; }

HarvestOutcome outcome_from_stored(std::string_view word) {
  for (const OutcomeRow& row : outcomes) {
    if (row.stored == word) return row.outcome;
  }
  return HarvestOutcome::failed;
}

std::string run_outcome_text(const std::optional<HarvestOutcome>& outcome) {
  return std::string{outcome ? row_of(*outcome).run_text : never_ended};
}

std::optional<EndReport> end_report(const HarvestEnd& end) {
  const OutcomeRow& row = row_of(end.outcome);
  if (row.end_text.empty()) return std::nullopt;
  std::string text{row.end_text};
  const auto fill = [&text](std::string_view slot, const std::string& value) {
    if (const auto at = text.find(slot); at != std::string::npos) {
      text.replace(at, slot.size(), value);
    }
  };
  fill("{}", std::to_string(end.pages_lost));
  fill("{error}", end.error);
  return EndReport{std::move(text), row.end_type};
}

}  // namespace loomhaven
