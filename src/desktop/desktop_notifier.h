// A notification on the desktop when a backup ends and no one is watching: the
// freedesktop notification service over the session bus. Without a notification server
// (or a session bus) nothing is shown and nothing fails.
#pragma once

#include <string>

namespace loomhaven::desktop {

class DesktopNotifier {
 public:
  virtual ~DesktopNotifier() = default;
  // Shows `body` under the application's name; returns whether a server took it.
  virtual bool notify(const std::string& body) = 0;
};

// org.freedesktop.Notifications.Notify with the application's name, icon and desktop
// entry.
class FreedesktopNotifier final : public DesktopNotifier {
 public:
  bool notify(const std::string& body) override;
};

}  // namespace loomhaven::desktop
