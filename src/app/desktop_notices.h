// What the window tells the desktop: a harvest's fraction on the launcher in the task bar
// while it walks, and a notification when a harvest or "全部导出" ends while the window is
// not the active one. Called from any thread; the window's activity is kept as it changes.
#pragma once

#include <atomic>
#include <string>

#include "desktop/desktop_notifier.h"
#include "desktop/launcher_progress.h"
#include "harvest/harvest_events.h"

namespace loomhaven {

class DesktopNotices {
 public:
  // Either may be null: nothing is told of that kind.
  DesktopNotices(desktop::DesktopNotifier* notifier, desktop::LauncherProgress* launcher)
      : notifier_(notifier), launcher_(launcher) {}

  void set_window_active(bool active) { active_.store(active); }

  void harvest_progress(double fraction);
  // The harvest's end, whatever it was: the launcher's progress goes, and unless the
  // person is looking at the window, the desktop is told how it ended.
  void harvest_ended(const HarvestEnd& end, long long new_items, long long total);
  // "全部导出" ended with these words.
  void export_ended(const std::string& words);

 private:
  void notify(const std::string& words);

  desktop::DesktopNotifier* notifier_;
  desktop::LauncherProgress* launcher_;
  std::atomic<bool> active_{true};
};

}  // namespace loomhaven
