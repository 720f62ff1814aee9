#include "views/ranking_model.h"

namespace loomhaven {

RankingModel::RankingModel(std::vector<RankingRow> rows, QObject* parent)
    : QAbstractListModel(parent), rows_(std::move(rows)) {}

int RankingModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant RankingModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
    return {};
  }
  const RankingRow& row = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case PositionRole:
      return QString::fromStdString(row.position);
    case AvatarUrlRole:
      return QString::fromStdString(row.avatar_url);
    case LabelRole:
    case Qt::DisplayRole:
      return QString::fromStdString(row.label);
    default:
      return {};
  }
}

QHash<int, QByteArray> RankingModel::roleNames() const {
  return {{PositionRole, "position"}, {AvatarUrlRole, "avatarUrl"}, {LabelRole, "label"}};
}

}  // namespace loomhaven
