/*
 * Turns one archive record at a time into the plain texts, flags and maps of a card. The two row
 * builders, one for posts and one for guestbook messages, hand the same OwnerCardPlace down to
 * small helpers, which use it to choose where avatars and pictures are shown from. Results are
 * returned by value and nothing is kept between calls, so a row depends on its arguments and on
 * the picture files the folder holds at that moment.
 */
#include "views/owner_card_rows.h"

#include <QUrl>
#include <QVariantMap>

#include "archive/local_pictures.h"
#include "model/records.h"
#include "sources/service_time.h"

namespace loomhaven {

namespace {

QString text_of(const std::string& text) { return QString::fromStdString(text); }

// Without endpoints or an account number the web address is empty, but avatar_source is still
// asked: a set avatar function answers from the number alone, and the web address counts only when
// none is set.
QString avatar_of(const std::string& uin, const OwnerCardPlace& place) {
  const QString web = place.endpoints != nullptr && !uin.empty()
                          ? text_of(place.endpoints->avatar_url(uin))
                          : QString{};
  return place.sources.avatar_source(uin, web);
}

// The saved file when the folder holds it; otherwise what the window shows web pictures
// from (the address itself online, nothing without network).
QString shown_from(const std::string& name_address, const std::string& web_address,
                   const OwnerCardPlace& place) {
  // The file is looked up under name_address, not web_address, so a caller can show a smaller web
  // picture and still find the file kept under another address. An empty folder or name skips the
  // lookup.
  if (!place.folder.empty() && !name_address.empty()) {
    if (const auto file = local_picture(place.folder, name_address)) {
      return QUrl::fromLocalFile(QString::fromStdString(file->string())).toString();
    }
  }
  if (web_address.empty() || !is_remote_picture(web_address)) return {};
  return place.sources.picture_source(text_of(web_address));
}

QVariantMap thread_line(const sources::PostComment& c, bool reply, const OwnerCardPlace& place) {
  return {{"name", text_of(c.name)},
          {"avatar", avatar_of(c.uin, place)},
          {"time", service_time_text(c.time)},
          {"content", text_of(c.content)},
          {"reply", reply}};
}

QString counts_of(const sources::Post& post) {
  QStringList parts;
  parts << QStringLiteral("评论 %1").arg(post.comment_count);
  parts << QStringLiteral("转发 %1").arg(post.forward_count);
  const auto held = static_cast<std::int64_t>(post.pictures.size());
  // Taking the larger of the two covers a total below the number of pictures held. Total 12 with 9
  // held gives "图片 12（已备份 9）"; total 0 with 3 held gives "图片 3"; with both 0 the picture part is
  // left out.
  const std::int64_t counted = std::max(post.picture_total, held);
  if (counted > held) {
    parts << QStringLiteral("图片 %1（已备份 %2）").arg(counted).arg(held);
  } else if (held > 0) {
    parts << QStringLiteral("图片 %1").arg(held);
  }
  return parts.join(QStringLiteral(" · "));
}

}  // namespace

QString service_time_text(std::int64_t unix_seconds) {
  const auto time = sources::service_time(unix_seconds);
  return time ? text_of(time->to_text_seconds()) : QString{};
}

QVariantMap post_picture_entry(const sources::PostPicture& picture, const QString& save_name,
                               const OwnerCardPlace& place) {
  const std::string best = picture.best_address();
  // The card's tile is small: online, a smaller size loads sooner than the largest.
  const std::string& small_web = !picture.medium.empty() ? picture.medium : best;
  // Both sizes search for the saved file under `best`, so one file serves the tile and the viewer.
  // The medium address matters only when no file is found.
  return {{"thumbnail", shown_from(best, small_web, place)},
          {"full", shown_from(best, best, place)},
          {"address", is_remote_picture(best) ? text_of(best) : QString{}},
          {"saveName", save_name}};
}

PostCardRow post_card_row(const sources::Post& post, const OwnerCardPlace& place) {
  PostCardRow row;
  row.avatar = avatar_of(post.uin, place);
  row.name = text_of(post.name);
  row.time_text = service_time_text(post.created);
  row.content = text_of(post.content);
  row.location = text_of(post.location);
  row.device = text_of(post.device);
  row.is_private = post.is_private;
  if (post.forward) {
    row.is_forward = true;
    row.forward_name = text_of(post.forward->name);
    row.forward_content = text_of(post.forward->content);
  }
  row.counts = counts_of(post);
  // Numbers count from 1: the second of three pictures is named like "2024-05-01 08:30:00 (2)",
  // while a lone picture gets the time alone.
  for (std::size_t i = 0; i < post.pictures.size(); ++i) {
    // One post's pictures share its time: the number keeps their files apart.
    const QString save_name = post.pictures.size() == 1
                                  ? row.time_text
                                  : QStringLiteral("%1 (%2)").arg(row.time_text).arg(i + 1);
    row.pictures.push_back(post_picture_entry(post.pictures[i], save_name, place));
  }
  // The nested comments are flattened into one list. A reply line carries no link to its comment,
  // so it must directly follow it; the order of these pushes is the only thing that ties them.
  for (const sources::PostComment& c : post.comments) {
    row.thread.push_back(thread_line(c, false, place));
    for (const sources::PostComment& reply : c.replies) {
      row.thread.push_back(thread_line(reply, true, place));
    }
  }
  // Counts the comments held, without their replies: two comments with three replies in all make
  // five thread lines and a count of 2. The post's own comment_count goes into `counts` instead
  // and may differ.
  row.comment_count = static_cast<int>(post.comments.size());
  return row;
}

GuestbookCardRow guestbook_card_row(const sources::GuestbookMessage& message,
                                    const OwnerCardPlace& place) {
  GuestbookCardRow row;
  row.avatar = avatar_of(message.uin, place);
  row.name = text_of(message.name);
  row.time_text = service_time_text(message.time);
  row.content = text_of(message.content);
  row.is_private = message.is_private;
  for (const sources::GuestbookReply& r : message.replies) {
    row.replies.push_back(QVariantMap{{"name", text_of(r.name)},
                                      {"time", service_time_text(r.time)},
                                      {"content", text_of(r.content)}});
  }
  return row;
}

}  // namespace loomhaven
