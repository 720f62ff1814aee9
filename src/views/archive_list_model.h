// The start page's list of the archives found under the base folder, as a list model for
// QML: one card per archive, and whether the folder is still being read. Opening an
// archive is handed to the application.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <functional>
#include <string>
#include <vector>

#include "views/archive_rows.h"
#include "views/row_list_model.h"

namespace loomhaven {

class ArchiveListModel : public RowListModel<ArchiveRow> {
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
    ErrorRole,
    UinRole,
    KeptLoginRole,
    DailyUpdateRole,
    CompletenessRole
  };

  explicit ArchiveListModel(QObject* parent = nullptr) : RowListModel(parent) {}

  QHash<int, QByteArray> roleNames() const override;

  bool loading() const { return loading_; }
  bool opening() const { return opening_; }
  void set_loading(bool loading);
  void set_opening(bool opening);
  // The card's row, when `index` names one that can be opened.
  const ArchiveRow* openable(int index) const;

  // "打开" on card `index`; ignored for an archive that cannot be opened and while
  // another one opens.
  Q_INVOKABLE void open(int index);
  std::function<void(const std::string& file)> on_open;
  // "更新" (with the kept login, no QR code) and "忘记登录" on a card with a kept login;
  // "每天自动更新" switched on at a time ("HH:MM") or off.
  Q_INVOKABLE void update(int index);
  Q_INVOKABLE void forgetLogin(int index);
  Q_INVOKABLE void setDailyUpdate(int index, bool on, const QString& time);
  std::function<void(const ArchiveRow& row)> on_update;
  std::function<void(const ArchiveRow& row)> on_forget;
  std::function<void(const ArchiveRow& row, bool on, const QString& time)> on_daily_update;

 signals:
  void loadingChanged();
  void openingChanged();

 protected:
  QVariant value(const ArchiveRow& row, int role) const override;

 private:
  bool loading_ = false;
  bool opening_ = false;
};

}  // namespace loomhaven
