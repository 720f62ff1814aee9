/*
 * Gives QML access to the fields of post and guestbook rows. roleNames tells the view which role
 * number belongs to each name, and value then returns the field for that number, so a role has to
 * appear in both with the same meaning.
 */
#include "views/owner_card_models.h"

namespace loomhaven {

QVariant PostCardModel::value(const PostCardRow& row, int role) const {
  switch (role) {
    case AvatarRole:
      return row.avatar;
    case NameRole:
      return row.name;
    case TimeTextRole:
      return row.time_text;
    // Qt's standard display role gives the content too, for callers that don't know this model's
    // own roles.
    case ContentRole:
    case Qt::DisplayRole:
      return row.content;
    case LocationRole:
      return row.location;
    case DeviceRole:
      return row.device;
    case PrivateRole:
      return row.is_private;
    case ForwardRole:
      return row.is_forward;
    case ForwardNameRole:
      return row.forward_name;
    case ForwardContentRole:
      return row.forward_content;
    case CountsRole:
      return row.counts;
    case PicturesRole:
      return row.pictures;
    case ThreadRole:
      return row.thread;
    case CommentCountRole:
      return row.comment_count;
    // An unknown role gives an invalid QVariant, which QML sees as undefined; a role added without
    // a case here would end up the same way without an error.
    default:
      return {};
  }
}

// The texts are the names QML delegates use. The compiler doesn't check them, so a renamed one
// breaks its delegates only at run time. The display role isn't listed, so QML reaches the text as
// "content".
QHash<int, QByteArray> PostCardModel::roleNames() const {
  return {{AvatarRole, "avatar"},           {NameRole, "name"},
          {TimeTextRole, "timeText"},       {ContentRole, "content"},
          {LocationRole, "location"},       {DeviceRole, "device"},
          {PrivateRole, "isPrivate"},       {ForwardRole, "isForward"},
          {ForwardNameRole, "forwardName"}, {ForwardContentRole, "forwardContent"},
          {CountsRole, "counts"},           {PicturesRole, "pictures"},
          {ThreadRole, "thread"},           {CommentCountRole, "commentCount"}};
}

// Role numbers belong to their own model: the same number may mean another field in PostCardModel,
// so they can't be exchanged.
QVariant GuestbookCardModel::value(const GuestbookCardRow& row, int role) const {
  switch (role) {
    case AvatarRole:
      return row.avatar;
    case NameRole:
      return row.name;
    case TimeTextRole:
      return row.time_text;
    case ContentRole:
    case Qt::DisplayRole:
      return row.content;
    case PrivateRole:
      return row.is_private;
    case RepliesRole:
      return row.replies;
    default:
      return {};
  }
}

// The names shared with the post cards are spelled alike, so a delegate part that uses only those
// can serve both models.
QHash<int, QByteArray> GuestbookCardModel::roleNames() const {
  return {{AvatarRole, "avatar"},   {NameRole, "name"},         {TimeTextRole, "timeText"},
          {ContentRole, "content"}, {PrivateRole, "isPrivate"}, {RepliesRole, "replies"}};
}

}  // namespace loomhaven
