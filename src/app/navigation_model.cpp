#include "app/navigation_model.h"

#include <QString>

namespace loomhaven {

namespace {

QString text_of(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

const std::vector<NavigationButton>& navigation_buttons() {
  static const std::vector<NavigationButton> buttons{
      {"获取内容", "GetContent", true, true},
      {"说说列表", "User", true, false},
      {"留言列表", "Leave", true, false},
      {"好友列表", "Friends", true, false},
      {"转发列表", "Forward", true, false},
      {"其他列表", "Other", true, false},
      {"照片墙", "Pictures", true, false},
      {"退出当前账号登录", "Logout", true, true},
      {"Powered by Pellwick", "Github", false, true},
  };
  return buttons;
}

NavigationModel::NavigationModel(QObject* parent) : QAbstractListModel(parent) {}

int NavigationModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(navigation_buttons().size());
}

QVariant NavigationModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
    return {};
  }
  const NavigationButton& button = navigation_buttons()[static_cast<std::size_t>(index.row())];
  switch (role) {
    case LabelRole:
    case Qt::DisplayRole:
      return text_of(button.label);
    case TagRole:
      return text_of(button.tag);
    case RaisedRole:
      return button.raised;
    case EnabledRole:
      return !locked_ || button.enabled_when_locked;
    default:
      return {};
  }
}

QHash<int, QByteArray> NavigationModel::roleNames() const {
  return {
      {LabelRole, "label"}, {TagRole, "tag"}, {RaisedRole, "raised"}, {EnabledRole, "available"}};
}

bool NavigationModel::isEnabled(const QString& tag) const {
  for (const NavigationButton& button : navigation_buttons()) {
    if (text_of(button.tag) == tag) return !locked_ || button.enabled_when_locked;
  }
  return false;
}

void NavigationModel::lock() { set_locked(true); }

void NavigationModel::unlock() { set_locked(false); }

void NavigationModel::set_locked(bool locked) {
  if (locked == locked_) return;
  locked_ = locked;
  emit dataChanged(index(0), index(rowCount() - 1), {EnabledRole});
  emit lockedChanged();
}

}  // namespace loomhaven
