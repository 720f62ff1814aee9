// The message cards of the list page being shown, as a list model for QML.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <vector>

#include "views/card_rows.h"
#include "views/row_list_model.h"

namespace loomhaven {

class MessageCardModel : public RowListModel<MessageCardRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Card models are made by their list page")

 public:
  enum Role {
    AvatarUrlRole = Qt::UserRole + 1,
    UsernameRole,
    TimeTextRole,
    ContentRole,
    PictureRole,
    PictureSourceRole,
    SaveNameRole,
    HasCommentRole,
    CommentRole
  };

  explicit MessageCardModel(QObject* parent = nullptr) : RowListModel(parent) {}

  QHash<int, QByteArray> roleNames() const override;

 protected:
  QVariant value(const MessageCardRow& row, int role) const override;
};

}  // namespace loomhaven
