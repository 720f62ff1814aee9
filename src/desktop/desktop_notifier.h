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

// `text` as a notification body: a server that reads body markup takes "&", "<" and ">"
// as markup, so a folder's name or an error text could otherwise show as bold text, a link
// or a picture. Escaped as the desktop notifications protocol asks; other characters stay.
std::string notification_body(const std::string& text);

// org.freedesktop.Notifications.Notify with the application's name, icon and desktop
// entry; `body` is plain text, escaped on the way.
class FreedesktopNotifier final : public DesktopNotifier {
 public:
  bool notify(const std::string& body) override;
};

}  // namespace loomhaven::desktop
