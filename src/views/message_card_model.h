// The message cards of the list page being shown, as a list model for QML.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <vector>

#include "views/card_rows.h"

namespace loomhaven {

class MessageCardModel : public QAbstractListModel {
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
    SaveNameRole,
    HasCommentRole,
    CommentRole
  };

  explicit MessageCardModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  // Replaces every card: a page change throws the old cards away.
  void set_rows(std::vector<MessageCardRow> rows);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  std::vector<MessageCardRow> rows_;
};

}  // namespace loomhaven
