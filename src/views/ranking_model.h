// The rows of the dashboard's interaction ranking, as a list model for QML.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <vector>

#include "harvest/summary_values.h"

namespace loomhaven {

class RankingModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Ranking models are made by the summary")

 public:
  enum Role { PositionRole = Qt::UserRole + 1, AvatarUrlRole, LabelRole };

  explicit RankingModel(std::vector<RankingRow> rows, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  std::vector<RankingRow> rows_;
};

}  // namespace loomhaven
