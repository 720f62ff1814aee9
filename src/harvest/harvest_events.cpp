#include "harvest/harvest_events.h"

namespace loomhaven {

bool shows_results(const HarvestEnd& end) {
  return end.outcome == HarvestOutcome::complete || end.outcome == HarvestOutcome::pages_lost ||
         end.outcome == HarvestOutcome::stopped || end.outcome == HarvestOutcome::login_expired ||
         end.outcome == HarvestOutcome::format_changed ||
         end.outcome == HarvestOutcome::interrupted;
}

std::string harvest_begin_text(const HarvestBegin& begin) {
  const std::string held = std::to_string(begin.held_items);
  switch (begin.mode) {
    case HarvestMode::resume:
      return "继续上次的获取：已有 " + held + " 条";
    case HarvestMode::update:
      return "更新：已有 " + held + " 条，获取新内容";
    case HarvestMode::first:
    case HarvestMode::full:
      break;
  }
  // First and full walks break to here, so the caller gets an empty string, not a null.
  return {};
}

std::string source_progress_text(const SourceProgress& progress) {
  std::string text = std::string{progress.title} + " " + std::to_string(progress.done);
  if (progress.total >= 0) text += "/" + std::to_string(progress.total);
  return text;
}

}  // namespace loomhaven
