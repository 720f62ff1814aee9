// One navigation button's route as a typed value: the navigation model hands it to QML with
// each button, and QML hands it back on a press, so that no request travels as a text the
// window has to read back (a renamed tag would otherwise silently route nowhere).
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include "app/navigation_table.h"

namespace loomhaven {

class NavigationRoute {
  Q_GADGET
  QML_VALUE_TYPE(navigationRoute)
  // The button's tag, which QML uses as the button's object name.
  Q_PROPERTY(QString tag READ tag CONSTANT)

 public:
  NavigationRoute() = default;
  explicit NavigationRoute(const Route& route) : route_(&route) {}

  // The route of the button tagged `tag`; an empty one, which routes nowhere, for a tag no
  // button carries.
  static NavigationRoute for_tag(std::string_view tag);

  QString tag() const;
  // Nothing for an empty route.
  const Route* route() const { return route_; }

  bool operator==(const NavigationRoute& other) const { return route_ == other.route_; }

 private:
  const Route* route_ = nullptr;
};

}  // namespace loomhaven
