/*
 * Holds the avatar and name shown in the user box, and carries changes to them from worker
 * threads. QueuedUserBox converts the text to QString on the calling thread, then posts a closure
 * that calls the matching UserInfo setter.
 */
#include "app/user_info.h"

#include "views/qt_text.h"

namespace loomhaven {

UserInfo::UserInfo(QString logo_url, QObject* parent)
    : QObject(parent),
      logo_url_(std::move(logo_url)),
      avatar_url_(logo_url_),
      name_(to_qstring(default_name)) {}

void UserInfo::set_avatar(const QString& url) {
  if (url == avatar_url_) return;
  avatar_url_ = url;
  emit changed();
}

void UserInfo::set_name(const QString& name) {
  if (name == name_) return;
  name_ = name;
  emit changed();
}

void UserInfo::reset() {
  // Going through the setters means a box that already shows the defaults sends no signal.
  set_avatar(logo_url_);
  set_name(to_qstring(default_name));
}

void QueuedUserBox::set_avatar(const std::string& url) {
  post([value = QString::fromStdString(url)](UserInfo& info) { info.set_avatar(value); });
}

void QueuedUserBox::set_name(const std::string& name) {
  post([value = QString::fromStdString(name)](UserInfo& info) { info.set_name(value); });
}

void QueuedUserBox::post(std::function<void(UserInfo&)> change) {
  work_.post([info = &info_, scope = scope_, change = std::move(change)] {
    // Checked when the change arrives, not when it is posted, as the login may end in between. The
    // closure holds its own share of the scope and no pointer to this object.
    if (!scope->ended()) change(*info);
  });
}

}  // namespace loomhaven
