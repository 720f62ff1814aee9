/*
 * Passes harvest and export news to the launcher and the notifier, leaving out whichever is null.
 */
#include "app/desktop_notices.h"

#include "desktop/backup_notice.h"

namespace loomhaven {

void DesktopNotices::harvest_progress(double fraction) {
  if (launcher_ != nullptr) launcher_->show(fraction);
}

void DesktopNotices::harvest_ended(const HarvestEnd& end, long long new_items, long long total) {
  if (launcher_ != nullptr) launcher_->hide();
  // backup_notice may give no words, and then the end passes without a notification.
  if (const auto words = desktop::backup_notice(end, new_items, total)) notify(*words);
}

void DesktopNotices::export_ended(const std::string& words) { notify(words); }

void DesktopNotices::notify(const std::string& words) {
  if (notifier_ != nullptr && !active_.load()) notifier_->notify(words);
}

}  // namespace loomhaven
