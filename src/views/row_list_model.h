// One base for the list models that show plain rows (cards, tiles, ranking lines): the
// row count, the index check and the replacement of every row are written once, and a
// model says only how a row answers each of its roles.
#pragma once

#include <QAbstractListModel>
#include <vector>

namespace loomhaven {

template <typename Row>
class RowListModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
      return {};
    }
    return value(rows_[static_cast<std::size_t>(index.row())], role);
  }

  // Replaces every row: a page change throws the old cards away.
  void set_rows(std::vector<Row> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }

 protected:
  // What `row` shows for `role`; nothing for a role the model does not have.
  virtual QVariant value(const Row& row, int role) const = 0;
  const std::vector<Row>& rows() const { return rows_; }

 private:
  std::vector<Row> rows_;
};

}  // namespace loomhaven
