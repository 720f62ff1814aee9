// What one card of the start page shows for an archive found under the base folder: the
// account's avatar (kept in the archive, shown without network), name and number, what
// each list holds, the newest and oldest date, and the last update with its outcome; or,
// for an archive that cannot be opened, why.
#pragma once

#include <QString>
#include <QVariantList>
#include <string>

#include "archive/archive_listing.h"

namespace loomhaven {

struct ArchiveRow {
  QString file;
  QString avatar;  // a data: address of the stored picture; empty when none was stored
  QString nickname;
  QString uin_text;  // "QQ: {uin}"
  QString counts;
  QString dates;
  QString last_update;
  // Empty when the archive opened; the reason otherwise, and the other texts are empty.
  QString error;
  QString uin;
  // The account has a login kept in the keyring: it can be updated without a QR code.
  bool kept_login = false;
  // "HH:MM" of its daily update; empty when none is scheduled.
  QString daily_update;
  // How complete the owner's lists are (completeness_entries); empty when never walked.
  QVariantList completeness;
};

ArchiveRow archive_row(const ArchiveListing& listing);

// A data: address for picture bytes, typed by their first bytes (JPEG when unknown).
QString picture_data_url(const std::string& bytes);

// The account as the window names it: its nickname, else its number.
QString account_name(const AccountInfo& account);
// Its stored avatar as a data: address; empty when none was stored.
QString account_avatar(const AccountInfo& account);

}  // namespace loomhaven
