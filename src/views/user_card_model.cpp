/*
 * Answers a list model's questions about one user card: the value of a role in a row, and the
 * names under which QML delegates reach those roles.
 */
#include "views/user_card_model.h"

namespace loomhaven {

QVariant UserCardModel::value(const UserCardRow& row, int role) const {
  switch (role) {
    case AvatarUrlRole:
      return row.avatar_url;
    case UsernameRole:
    // Views that ask for plain display text get the username.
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
