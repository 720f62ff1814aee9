#include "views/picture_wall_model.h"

namespace loomhaven {

PictureWallModel::PictureWallModel(const std::vector<MessagePtr>& all_messages, QObject* parent)
    : RowListModel(parent), image_actions_(new ImageActions(this)) {
  std::vector<PictureRow> rows;
  for (const MessagePtr& message : all_messages) {
    if (!message) continue;
    QString picture = shown_picture(*message);
    if (picture.isEmpty()) continue;
    rows.push_back(PictureRow{std::move(picture), picture_save_name(*message)});
  }
  set_rows(std::move(rows));
}

QVariant PictureWallModel::value(const PictureRow& row, int role) const {
  switch (role) {
    case PictureRole:
    case Qt::DisplayRole:
      return row.picture;
    case SaveNameRole:
      return row.save_name;
    default:
      return {};
  }
}

QHash<int, QByteArray> PictureWallModel::roleNames() const {
  return {{PictureRole, "picture"}, {SaveNameRole, "saveName"}};
}

}  // namespace loomhaven
