#include "views/message_card_model.h"

namespace loomhaven {

void MessageCardModel::set_rows(std::vector<MessageCardRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int MessageCardModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant MessageCardModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
    return {};
  }
  const MessageCardRow& row = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case AvatarUrlRole:
      return row.avatar_url;
    case UsernameRole:
      return row.username;
    case TimeTextRole:
      return row.time_text;
    case ContentRole:
    case Qt::DisplayRole:
      return row.content;
    case PictureRole:
      return row.picture;
    case SaveNameRole:
      return row.save_name;
    case HasCommentRole:
      return row.has_comment;
    case CommentRole:
      return row.comment;
    default:
      return {};
  }
}

QHash<int, QByteArray> MessageCardModel::roleNames() const {
  return {{AvatarUrlRole, "avatarUrl"},   {UsernameRole, "username"}, {TimeTextRole, "timeText"},
          {ContentRole, "content"},       {PictureRole, "picture"},   {SaveNameRole, "saveName"},
          {HasCommentRole, "hasComment"}, {CommentRole, "comment"}};
}

}  // namespace loomhaven
