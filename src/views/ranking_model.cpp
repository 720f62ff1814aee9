/*
 * Serves ranking rows fixed at construction, converting each std::string to a QString only when
 * its role is read.
 */
#include "views/ranking_model.h"

namespace loomhaven {

RankingModel::RankingModel(std::vector<RankingRow> rows, QObject* parent) : RowListModel(parent) {
  set_rows(std::move(rows));
}

QVariant RankingModel::value(const RankingRow& row, int role) const {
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

// QML delegates bind to these names, so renaming one here breaks them.
QHash<int, QByteArray> RankingModel::roleNames() const {
  return {{PositionRole, "position"}, {AvatarUrlRole, "avatarUrl"}, {LabelRole, "label"}};
}

}  // namespace loomhaven
