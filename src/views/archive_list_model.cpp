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
          {ErrorRole, "error"}};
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

void ArchiveListModel::open(int index) {
  if (opening_ || index < 0 || static_cast<std::size_t>(index) >= rows().size()) return;
  const ArchiveRow& row = rows()[static_cast<std::size_t>(index)];
  if (!row.error.isEmpty()) return;
  if (on_open) on_open(row.file.toStdString());
}

}  // namespace loomhaven
