// What one card of the owner's lists shows ("全部说说", "留言板"), taken from the archive's
// records as plain values: texts, times in the service's own time, the pictures with where
// each is shown from (the file the account's folder keeps, else its web address while
// online), and the thread as lines, a reply marked as such. Built off the UI thread.
#pragma once

#include <QString>
#include <QVariantList>
#include <string>

#include "model/endpoints.h"
#include "sources/guestbook/guestbook_message.h"
#include "sources/posts/post.h"
#include "views/picture_sources.h"

namespace loomhaven {

// Where the cards find what they show.
struct OwnerCardPlace {
  // The account's folder, whose picture folder holds the pictures saved.
  std::string folder;
  // Online: web addresses and the avatar service; over an archive without a login, only
  // what the folder and the archive keep.
  PictureSources sources;
  const Endpoints* endpoints = nullptr;
};

// One picture of a post: `thumbnail` and `full` are what the card and the viewer show it
// from (empty when it can be shown from nowhere), `address` the web address its actions
// act on, `saveName` the file name "保存图片" gives it.
// As a QVariantMap: "thumbnail", "full", "address", "saveName".
QVariantMap post_picture_entry(const sources::PostPicture& picture, const QString& save_name,
                               const OwnerCardPlace& place);

struct PostCardRow {
  QString avatar;
  QString name;
  QString time_text;
  QString content;
  QString location;
  QString device;
  bool is_private = false;
  bool is_forward = false;
  QString forward_name;
  QString forward_content;
  // "评论 3 · 转发 1 · 图片 12（已备份 9）": the post's own counts.
  QString counts;
  QVariantList pictures;
  // Maps of "name", "avatar", "time", "content" and "reply" (a reply under the comment
  // before it), in thread order.
  QVariantList thread;
  int comment_count = 0;
};

struct GuestbookCardRow {
  QString avatar;
  QString name;
  QString time_text;
  QString content;
  bool is_private = false;
  // Maps of "name", "time" and "content": the owner's replies.
  QVariantList replies;
};

PostCardRow post_card_row(const sources::Post& post, const OwnerCardPlace& place);
GuestbookCardRow guestbook_card_row(const sources::GuestbookMessage& message,
                                    const OwnerCardPlace& place);

// "2024-05-01 08:30:00" in the service's time; empty for a time no calendar holds.
QString service_time_text(std::int64_t unix_seconds);

}  // namespace loomhaven
