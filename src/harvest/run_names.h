// A harvest's kind and outcome as an archive stores them in its runs table and as the
// person reads them: one row each, so that a word is written in one place and read back in
// the same one. The stored words are the archive format's: archives written by earlier
// versions hold them, so they never change.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "harvest/harvest_events.h"

namespace loomhaven {

// The word a run of this kind is stored under: "first", "resume", "update", "full".
std::string_view stored_name(HarvestMode mode);
// The kind a stored word names; nothing for a word this version does not know.
std::optional<HarvestMode> mode_from_stored(std::string_view word);
// "首次获取", "续传", "更新", "完整获取"; "未知" for a word no version wrote.
std::string_view mode_text(const std::optional<HarvestMode>& mode);

// The word a run's outcome is stored under. Two outcomes share "cancelled": whether the
// person or a logout stopped a harvest means the same for the next one.
std::string_view stored_name(HarvestOutcome outcome);
// The outcome a stored word names: "cancelled" reads back as cancelled; a word no version
// wrote reads as failed, as it always has.
HarvestOutcome outcome_from_stored(std::string_view word);

// "成功", "已中断，下次从检查点继续", ... for a stored run, also for one that never ended (no
// outcome: the process was killed): what it means for the next harvest.
std::string run_outcome_text(const std::optional<HarvestOutcome>& outcome);

// The status line's last word on a harvest that ran to its end ("获取成功！", ...), with its
// type; nothing for the outcomes whose own handling reports them (cancelled, failed).
struct EndReport {
  std::string text;
  std::string_view type;
};
std::optional<EndReport> end_report(const HarvestEnd& end);

}  // namespace loomhaven
