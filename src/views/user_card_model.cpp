#include "views/user_card_model.h"

namespace loomhaven {

void UserCardModel::set_rows(std::vector<UserCardRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int UserCardModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant UserCardModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
    return {};
  }
  const UserCardRow& row = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case AvatarUrlRole:
      return row.avatar_url;
    case UsernameRole:
    case Qt::DisplayRole:
      return row.username;
    case UinTextRole:
      return row.uin_text;
    case LinkRole:
      return row.link;
    default:
      return {};
  }
}

QHash<int, QByteArray> UserCardModel::roleNames() const {
  return {{AvatarUrlRole, "avatarUrl"},
          {UsernameRole, "username"},
          {UinTextRole, "uinText"},
          {LinkRole, "link"}};
}

}  // namespace loomhaven
