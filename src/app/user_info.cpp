#include "app/user_info.h"

#include <QMetaObject>

namespace loomhaven {

UserInfo::UserInfo(QString logo_url, QObject* parent)
    : QObject(parent),
      logo_url_(std::move(logo_url)),
      avatar_url_(logo_url_),
      name_(QString::fromUtf8(default_name.data(), static_cast<qsizetype>(default_name.size()))) {}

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
  set_avatar(logo_url_);
  set_name(QString::fromUtf8(default_name.data(), static_cast<qsizetype>(default_name.size())));
}

void QueuedUserBox::set_avatar(const std::string& url) {
  UserInfo* info = &info_;
  QMetaObject::invokeMethod(
      info,
      [info, scope = scope_, value = QString::fromStdString(url)] {
        if (!scope->ended()) info->set_avatar(value);
      },
      Qt::QueuedConnection);
}

void QueuedUserBox::set_name(const std::string& name) {
  UserInfo* info = &info_;
  QMetaObject::invokeMethod(
      info,
      [info, scope = scope_, value = QString::fromStdString(name)] {
        if (!scope->ended()) info->set_name(value);
      },
      Qt::QueuedConnection);
}

}  // namespace loomhaven
