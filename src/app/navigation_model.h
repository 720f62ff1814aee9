// The navigation buttons of the left panel as a list model, and whether each is enabled.
// Locked (at start and after logout) only "获取内容", logout and the author's link are
// enabled; unlocked (after a harvest) all are.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>

#include "app/navigation_route.h"

namespace loomhaven {

class NavigationModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The window owns its navigation")
  Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)

 public:
  // LastListRole marks the last of the list buttons, under which the left panel puts
  // "全部导出".
  // HeadingRole is the heading over the first button of a group, or empty.
  // RouteRole is the button's NavigationRoute, which a press hands back to the window.
  enum Role {
    LabelRole = Qt::UserRole + 1,
    TagRole,
    RouteRole,
    RaisedRole,
    EnabledRole,
    LastListRole,
    HeadingRole
  };

  explicit NavigationModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  bool locked() const { return locked_; }
  bool isEnabled(const NavigationRoute& route) const;
  void lock();
  void unlock();

 signals:
  void lockedChanged();

 private:
  void set_locked(bool locked);
  bool locked_ = true;
};

}  // namespace loomhaven
