#include "views/archive_list_model.h"

namespace loomhaven {

QVariant ArchiveListModel::value(const ArchiveRow& row, int role) const {
  switch (role) {
    case FileRole:
      return row.file;
    case AvatarRole:
      return row.avatar;
    case NicknameRole:
    case Qt::DisplayRole:
      return row.nickname;
    case UinTextRole:
      return row.uin_text;
    case CountsRole:
      return row.counts;
    case DatesRole:
      return row.dates;
    case LastUpdateRole:
      return row.last_update;
    case ErrorRole:
      return row.error;
    case UinRole:
      return row.uin;
    case KeptLoginRole:
      return row.kept_login;
    case DailyUpdateRole:
      return row.daily_update;
    case CompletenessRole:
      return row.completeness;
    default:
      return {};
  }
}

QHash<int, QByteArray> ArchiveListModel::roleNames() const {
  return {{FileRole, "file"},
          {AvatarRole, "avatar"},
          {NicknameRole, "nickname"},
          {UinTextRole, "uinText"},
          {CountsRole, "counts"},
          {DatesRole, "dates"},
          {LastUpdateRole, "lastUpdate"},
          {ErrorRole, "error"},
          {UinRole, "uin"},
          {KeptLoginRole, "keptLogin"},
          {DailyUpdateRole, "dailyUpdate"},
          {CompletenessRole, "completeness"}};
}

void ArchiveListModel::set_loading(bool loading) {
  if (loading == loading_) return;
  loading_ = loading;
  emit loadingChanged();
}

void ArchiveListModel::set_opening(bool opening) {
  if (opening == opening_) return;
  opening_ = opening;
  emit openingChanged();
}

// The sign is tested before the cast, so -1 gives null, as does index 3 in a list of three. The
// pointer leads into the model's own rows: use it at once and don't keep it.
const ArchiveRow* ArchiveListModel::openable(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= rows().size()) return nullptr;
  const ArchiveRow& row = rows()[static_cast<std::size_t>(index)];
  return row.error.isEmpty() ? &row : nullptr;
}

void ArchiveListModel::open(int index) {
  if (opening_) return;
  if (const ArchiveRow* row = openable(index); row && on_open) on_open(row->file.toStdString());
}

void ArchiveListModel::update(int index) {
  if (opening_) return;
  // An unset callback makes the press a no-op, as does a card without a kept login.
  if (const ArchiveRow* row = openable(index); row && row->kept_login && on_update) {
    on_update(*row);
  }
}

void ArchiveListModel::forgetLogin(int index) {
  if (const ArchiveRow* row = openable(index); row && row->kept_login && on_forget) on_forget(*row);
}

void ArchiveListModel::setDailyUpdate(int index, bool on, const QString& time) {
  if (const ArchiveRow* row = openable(index); row && on_daily_update) {
    on_daily_update(*row, on, time);
  }
}

}  // namespace loomhaven
