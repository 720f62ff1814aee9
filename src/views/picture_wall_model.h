// The picture wall's tiles: one per message with a web picture, in the order of all
// messages, equal addresses kept apart. The grid makes a tile's item only while it is in
// view, so that a harvest of tens of thousands of pictures opens at once.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <string>
#include <vector>

#include "model/records.h"
#include "views/card_rows.h"
#include "views/image_actions.h"
#include "views/row_list_model.h"

namespace loomhaven {

class PictureWallModel : public RowListModel<PictureRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The picture wall is made by the application")
  Q_PROPERTY(loomhaven::ImageActions* imageActions READ imageActions CONSTANT)

 public:
  enum Role { PictureRole = Qt::UserRole + 1, SaveNameRole };

  explicit PictureWallModel(const std::vector<MessagePtr>& all_messages, QObject* parent = nullptr);

  ImageActions* imageActions() const { return image_actions_; }

  QHash<int, QByteArray> roleNames() const override;

 protected:
  QVariant value(const PictureRow& row, int role) const override;

 private:
  ImageActions* image_actions_;
};

}  // namespace loomhaven
