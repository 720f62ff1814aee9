// The rows of the dashboard's interaction ranking, as a list model for QML.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <vector>

#include "harvest/summary_values.h"
#include "views/row_list_model.h"

namespace loomhaven {

class RankingModel : public RowListModel<RankingRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Ranking models are made by the summary")

 public:
  enum Role { PositionRole = Qt::UserRole + 1, AvatarUrlRole, LabelRole };

  explicit RankingModel(std::vector<RankingRow> rows, QObject* parent = nullptr);

  QHash<int, QByteArray> roleNames() const override;

 protected:
  QVariant value(const RankingRow& row, int role) const override;
};

}  // namespace loomhaven
