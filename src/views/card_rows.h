// What one card of a list page or one tile of the picture wall shows, taken from a record
// as plain values, so that the list models hold no record and no lock.
#pragma once

#include <QString>
#include <string>

#include "model/records.h"
#include "views/picture_sources.h"

namespace loomhaven {

struct UserCardRow {
  QString avatar_url;
  QString username;
  QString uin_text;  // "QQ: {uin}"
  QString link;
};

struct MessageCardRow {
  QString avatar_url;
  QString username;
  QString time_text;
  QString content;
  // Empty unless the message has a picture that may be shown (see shown_picture); the
  // web address its actions act on.
  QString picture;
  // What the card shows of it: the address itself, or the file kept for it.
  QString picture_source;
  // The name "保存图片" gives the picture's file, before the file-name cleaning.
  QString save_name;
  bool has_comment = false;
  QString comment;
};

// A tile of the picture wall: the picture (the web address its actions act on, whose
// digest names its saved file), the name "保存图片" saves it under, and what shows while no
// file is saved (a post's picture at a smaller size).
struct PictureRow {
  QString picture;
  QString save_name;
  QString shown_address;
};

UserCardRow user_card_row(const User& user, const PictureSources& sources = {});

// A message without author shows `placeholder_avatar` and an empty name.
MessageCardRow message_card_row(const Message& message, const std::string& placeholder_avatar,
                                const PictureSources& sources = {});

// The message's picture address when it is a web address, otherwise empty: anything else
// (a local path, a "data:" text) is never loaded, copied, saved or shown.
QString shown_picture(const Message& message);

// The message's time in its text form; a message without time falls back on the digest
// of its picture address, so that its file still gets a stable, distinct name.
QString picture_save_name(const Message& message);

}  // namespace loomhaven
