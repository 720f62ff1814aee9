/*
 * Maps the fields of a message card row to QML roles. The values were prepared when the row was
 * built, so reading one only picks a field and touches no message record.
 */
#include "views/message_card_model.h"

namespace loomhaven {

QVariant MessageCardModel::value(const MessageCardRow& row, int role) const {
  switch (role) {
    case AvatarUrlRole:
      return row.avatar_url;
    case UsernameRole:
      return row.username;
    case TimeTextRole:
      return row.time_text;
    // Qt's standard display role gives the content, so generic views and tools have a text to
    // show.
    case ContentRole:
    case Qt::DisplayRole:
      return row.content;
    case PictureRole:
      return row.picture;
    case PictureSourceRole:
      return row.picture_source;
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

// Card delegates bind to these names, so renaming one here means changing the QML that uses it.
QHash<int, QByteArray> MessageCardModel::roleNames() const {
  return {{AvatarUrlRole, "avatarUrl"}, {UsernameRole, "username"},
          {TimeTextRole, "timeText"},   {ContentRole, "content"},
          {PictureRole, "picture"},     {PictureSourceRole, "pictureSource"},
          {SaveNameRole, "saveName"},   {HasCommentRole, "hasComment"},
          {CommentRole, "comment"}};
}

}  // namespace loomhaven
