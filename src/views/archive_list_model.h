// The start page's list of the archives found under the base folder, as a list model for
// QML: one card per archive, and whether the folder is still being read. Opening an
// archive is handed to the application.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <functional>
#include <string>
#include <vector>

#include "views/archive_rows.h"

namespace loomhaven {

class ArchiveListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The archive list is made by the application")
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  // Whether an archive is being opened: every card's button waits meanwhile.
  Q_PROPERTY(bool opening READ opening NOTIFY openingChanged)

 public:
  enum Role {
    FileRole = Qt::UserRole + 1,
    AvatarRole,
    NicknameRole,
    UinTextRole,
    CountsRole,
    DatesRole,
    LastUpdateRole,
    ErrorRole
  };

  explicit ArchiveListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  bool loading() const { return loading_; }
  bool opening() const { return opening_; }
  void set_loading(bool loading);
  void set_opening(bool opening);
  void set_rows(std::vector<ArchiveRow> rows);

  // "打开" on card `index`; ignored for an archive that cannot be opened and while
  // another one opens.
  Q_INVOKABLE void open(int index);
  std::function<void(const std::string& file)> on_open;

 signals:
  void loadingChanged();
  void openingChanged();

 private:
  std::vector<ArchiveRow> rows_;
  bool loading_ = false;
  bool opening_ = false;
};

}  // namespace loomhaven
