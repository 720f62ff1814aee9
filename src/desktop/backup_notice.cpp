/*
 * Chooses the words for the end of a backup from the harvest's outcome, and cleans error text
 * before it is shown.
 */
#include "desktop/backup_notice.h"

#include "model/printable_text.h"

namespace loomhaven::desktop {

std::string backup_failed_notice(const std::string& reason) {
  return "备份失败：" + printable_text(reason);
}

std::optional<std::string> backup_notice(const HarvestEnd& end, std::int64_t new_items,
                                         std::int64_t total) {
  switch (end.outcome) {
    case HarvestOutcome::complete:
    // Lost pages do not make the backup a failure here: the words are those of a complete one.
    case HarvestOutcome::pages_lost:
      return "备份完成：新增 " + std::to_string(new_items) + " 条，共 " + std::to_string(total) +
             " 条";
    case HarvestOutcome::stopped:
      return "服务繁忙，进度已保存，下次继续";
    case HarvestOutcome::login_expired:
      return login_expired_notice;
    case HarvestOutcome::failed:
    case HarvestOutcome::format_changed:
      return backup_failed_notice(end.error);
    case HarvestOutcome::cancelled:
    case HarvestOutcome::interrupted:
      return std::nullopt;
  }
  // The switch has no default, so a compiler can warn about a new outcome without a case; this
  // return covers a value outside the enumeration.
  return std::nullopt;
}

}  // namespace loomhaven::desktop
