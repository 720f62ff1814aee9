// The picture wall's tiles: one per message with a web picture, in the order of all
// messages, equal addresses kept apart. The grid makes a tile's item only while it is in
// view, so that a harvest of tens of thousands of pictures opens at once.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <string>
#include <vector>

#include "model/records.h"
#include "views/card_rows.h"
#include "views/image_actions.h"

namespace loomhaven {

class PictureWallModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The picture wall is made by the application")
  Q_PROPERTY(loomhaven::ImageActions* imageActions READ imageActions CONSTANT)

 public:
  enum Role { PictureRole = Qt::UserRole + 1, SaveNameRole };

  explicit PictureWallModel(const std::vector<MessagePtr>& all_messages, QObject* parent = nullptr);

  ImageActions* imageActions() const { return image_actions_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  std::vector<PictureRow> rows_;
  ImageActions* image_actions_;
};

}  // namespace loomhaven
