// The cards of the page of the owner's list being shown, as list models for QML: the
// posts of "全部说说" and the messages of "留言板".
#pragma once

#include <QtQml/qqmlregistration.h>

#include "views/owner_card_rows.h"
#include "views/row_list_model.h"

namespace loomhaven {

class PostCardModel : public RowListModel<PostCardRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Card models are made by their list page")

 public:
  enum Role {
    AvatarRole = Qt::UserRole + 1,
    NameRole,
    TimeTextRole,
    ContentRole,
    LocationRole,
    DeviceRole,
    PrivateRole,
    ForwardRole,
    ForwardNameRole,
    ForwardContentRole,
    CountsRole,
    PicturesRole,
    ThreadRole,
    CommentCountRole
  };

  explicit PostCardModel(QObject* parent = nullptr) : RowListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;

 protected:
  QVariant value(const PostCardRow& row, int role) const override;
};

class GuestbookCardModel : public RowListModel<GuestbookCardRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Card models are made by their list page")

 public:
  enum Role {
    AvatarRole = Qt::UserRole + 1,
    NameRole,
    TimeTextRole,
    ContentRole,
    PrivateRole,
    RepliesRole
  };

  explicit GuestbookCardModel(QObject* parent = nullptr) : RowListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;

 protected:
  QVariant value(const GuestbookCardRow& row, int role) const override;
};

}  // namespace loomhaven
