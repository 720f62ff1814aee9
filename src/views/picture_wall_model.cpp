#include "views/picture_wall_model.h"

namespace loomhaven {

PictureWallModel::PictureWallModel(const std::vector<MessagePtr>& all_messages, QObject* parent)
    : QAbstractListModel(parent), image_actions_(new ImageActions(this)) {
  for (const MessagePtr& message : all_messages) {
    if (!message) continue;
    QString picture = shown_picture(*message);
    if (picture.isEmpty()) continue;
    rows_.push_back(PictureRow{std::move(picture), picture_save_name(*message)});
  }
}

int PictureWallModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant PictureWallModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
    return {};
  }
  const PictureRow& row = rows_[static_cast<std::size_t>(index.row())];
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
