#include "app/navigation_model.h"

#include "app/navigation_table.h"
#include "views/qt_text.h"

namespace loomhaven {

NavigationModel::NavigationModel(QObject* parent) : QAbstractListModel(parent) {}

int NavigationModel::rowCount(const QModelIndex& parent) const {
  // The buttons are a flat list: a valid parent would be a button, and a button has no children.
  return parent.isValid() ? 0 : static_cast<int>(navigation_routes().size());
}

QVariant NavigationModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
    return {};
  }
  const Route& button = navigation_routes()[static_cast<std::size_t>(index.row())];
  switch (role) {
    case LabelRole:
    case Qt::DisplayRole:
      return to_qstring(button.label);
    case TagRole:
      return to_qstring(button.tag);
    case RouteRole:
      return QVariant::fromValue(NavigationRoute(button));
    case RaisedRole:
      return button.raised();
    case EnabledRole:
      return !locked_ || button.enabled_when_locked;
    case LastListRole: {
      const auto next = static_cast<std::size_t>(index.row()) + 1;
      const auto routes = navigation_routes();
      return button.kind == RouteKind::list &&
             (next == routes.size() || routes[next].kind != RouteKind::list);
    }
    case HeadingRole:
      return to_qstring(button.heading);
    default:
      return {};
  }
}

QHash<int, QByteArray> NavigationModel::roleNames() const {
  return {{LabelRole, "label"},    {TagRole, "tag"},           {RouteRole, "route"},
          {RaisedRole, "raised"},  {EnabledRole, "available"}, {LastListRole, "lastList"},
          {HeadingRole, "heading"}};
}

bool NavigationModel::isEnabled(const NavigationRoute& route) const {
  // An empty route is disabled even when unlocked.
  return route.route() != nullptr && (!locked_ || route.route()->enabled_when_locked);
}

void NavigationModel::lock() { set_locked(true); }

void NavigationModel::unlock() { set_locked(false); }

void NavigationModel::set_locked(bool locked) {
  // Repeating lock() or unlock() emits nothing.
  if (locked == locked_) return;
  locked_ = locked;
  emit dataChanged(index(0), index(rowCount() - 1), {EnabledRole});
  emit lockedChanged();
}

}  // namespace loomhaven
