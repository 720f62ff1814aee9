// The left panel's user box: the avatar and the name. At start and after logout it shows
// the author's logo and name; after a login, the account's avatar and nickname.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <memory>

#include "app/background_work.h"
#include "app/login_scope.h"
#include "service/profile.h"

namespace loomhaven {

class UserInfo : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The window owns its user box")
  Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
  Q_PROPERTY(QString name READ name NOTIFY changed)

 public:
  static constexpr std::string_view default_name = "Pellwick";

  explicit UserInfo(QString logo_url, QObject* parent = nullptr);

  QString avatarUrl() const { return avatar_url_; }
  QString name() const { return name_; }
  void set_avatar(const QString& url);
  void set_name(const QString& name);
  // Back to the logo and the author's name.
  void reset();

 signals:
  void changed();

 private:
  QString logo_url_;
  QString avatar_url_;
  QString name_;
};

// The box as the profile lookup sees it from a worker thread. Changes from a login that
// has since ended are dropped on arrival, so they never overwrite the next login's box.
class QueuedUserBox final : public UserBox {
 public:
  // `info` lives until the window closes.
  QueuedUserBox(UserInfo& info, BackgroundWork& work, std::shared_ptr<const LoginScope> scope)
      : info_(info), work_(work), scope_(std::move(scope)) {}

  void set_avatar(const std::string& url) override;
  void set_name(const std::string& name) override;
  void refresh() override {}

 private:
  // Carries `change` over to the UI thread while the login is live.
  void post(std::function<void(UserInfo&)> change);

  UserInfo& info_;
  BackgroundWork& work_;
  std::shared_ptr<const LoginScope> scope_;
};

}  // namespace loomhaven
