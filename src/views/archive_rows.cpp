/*
 * Turns an archive's listing into the texts of its start page card, and offers the picture and
 * account name helpers that other views can call too. archive_row puts the card together: an
 * archive without statistics gets its number and error alone, any other gets its account, list
 * counts, dates, last run and completeness from the same statistics. The functions share no state
 * and can be called in any order.
 */
#include "views/archive_rows.h"

#include <QByteArray>
#include <QStringList>

#include "harvest/run_names.h"
#include "views/completeness_rows.h"

namespace loomhaven {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

// Both cuts count characters, so they rely on a fixed-width text with the date first: 10
// characters keep the date, 16 reach the minutes.
QString day(const DateTime& time) { return text(time.to_text_seconds()).left(10); }
QString minute(const DateTime& time) { return text(time.to_text_seconds()).left(16); }

// "说说 3 · 留言 1 · 转发 0 · 其他 2 · 好友 5": the lists of messages, then those of people.
QString counts_text(const ListCounts& counts) {
  QStringList parts;
  // The outer loop sets the order of the two groups; inside a group the lists keep the order of
  // result_lists().
  for (const CardKind cards : {CardKind::message, CardKind::user}) {
    for (const ResultList& list : result_lists()) {
      if (list.cards == cards) {
        parts.append(
            QStringLiteral("%1 %2").arg(text(std::string{list.short_title})).arg(counts.of(list)));
      }
    }
  }
  return parts.join(QStringLiteral(" · "));
}

QString dates_text(const ArchiveStatistics& stats) {
  if (!stats.newest || !stats.oldest) return QStringLiteral("暂无内容");
  return QStringLiteral("最新 %1 · 最早 %2").arg(day(*stats.newest), day(*stats.oldest));
}

// A run without an end time shows its start under the same label.
QString update_text(const ArchiveStatistics& stats) {
  if (!stats.last_run) return QStringLiteral("尚未获取");
  const RunInfo& run = *stats.last_run;
  return QStringLiteral("上次更新：%1（%2）")
      .arg(minute(run.ended.value_or(run.started)), text(run_outcome_text(run.outcome)));
}

}  // namespace

QString picture_data_url(const std::string& bytes) {
  const auto starts = [&bytes](std::string_view magic) { return bytes.starts_with(magic); };
  const char* type = "image/jpeg";
  // The hex escape stops at "P", which is no hex digit, so the text compared is four bytes long.
  if (starts("\x89PNG")) {
    type = "image/png";
  } else if (starts("GIF8")) {
    type = "image/gif";
  } else if (starts("RIFF") && bytes.size() > 12 && bytes.compare(8, 4, "WEBP") == 0) {
    type = "image/webp";
  }
  // The explicit length keeps zero bytes inside the picture, where a plain C string would end.
  const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return QStringLiteral("data:%1;base64,").arg(QLatin1String(type)) +
         QString::fromLatin1(data.toBase64());
}

QString account_name(const AccountInfo& account) {
  // A missing nickname and a stored but empty one both fall back on the number.
  const QString name = text(account.nickname.value_or(std::string{}));
  return name.isEmpty() ? text(account.uin) : name;
}

QString account_avatar(const AccountInfo& account) {
  if (!account.avatar || account.avatar->empty()) return {};
  return picture_data_url(*account.avatar);
}

ArchiveRow archive_row(const ArchiveListing& listing) {
  ArchiveRow row;
  row.file = text(listing.file.string());
  row.uin_text = QStringLiteral("QQ: %1").arg(text(listing.uin));
  row.uin = text(listing.uin);
  if (!listing.statistics) {
    // The number stands in for the name, so that a card that shows only an error still tells which
    // account it belongs to.
    row.nickname = text(listing.uin);
    row.error = text(listing.error);
    return row;
  }
  const ArchiveStatistics& stats = *listing.statistics;
  if (stats.account) {
    row.nickname = account_name(*stats.account);
    row.avatar = account_avatar(*stats.account);
  } else {
    row.nickname = text(listing.uin);
  }
  row.counts = counts_text(stats.lists);
  row.dates = dates_text(stats);
  row.last_update = update_text(stats);
  row.completeness = completeness_entries(stats.sources);
  return row;
}

}  // namespace loomhaven
