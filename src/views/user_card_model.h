// The user cards of the list page being shown, as a list model for QML.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <vector>

#include "views/card_rows.h"

namespace loomhaven {

class UserCardModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Card models are made by their list page")

 public:
  enum Role { AvatarUrlRole = Qt::UserRole + 1, UsernameRole, UinTextRole, LinkRole };

  explicit UserCardModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  // Replaces every card: a page change throws the old cards away.
  void set_rows(std::vector<UserCardRow> rows);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  std::vector<UserCardRow> rows_;
};

}  // namespace loomhaven
