/*
 * Flattens users and messages into card values, passing avatars and pictures through
 * PictureSources to get what the card displays. The picture's web address is kept beside its
 * display source, because the menu actions need the address even when a kept file is shown.
 */
#include "views/card_rows.h"

#include "files/picture_name.h"
#include "model/records.h"

namespace loomhaven {

namespace {

QString text_of(const std::string& text) { return QString::fromStdString(text); }

QString text_of(const std::optional<std::string>& text) {
  return text ? QString::fromStdString(*text) : QString{};
}

}  // namespace

UserCardRow user_card_row(const User& user, const PictureSources& sources) {
  return UserCardRow{sources.avatar_source(user.uin, text_of(user.avatar_url)),
                     text_of(user.username), QStringLiteral("QQ: ") + text_of(user.uin),
                     text_of(user.link)};
}

MessageCardRow message_card_row(const Message& message, const std::string& placeholder_avatar,
                                const PictureSources& sources) {
  MessageCardRow row;
  if (message.user) {
    row.avatar_url = text_of(message.user->avatar_url);
    row.username = text_of(message.user->username);
  }
  // The placeholder also covers an author whose avatar address is missing or empty. It must be set
  // before the avatar_source call, which receives the address to use along with the author's
  // number, or an empty number without author.
  if (row.avatar_url.isEmpty()) row.avatar_url = text_of(placeholder_avatar);
  row.avatar_url =
      sources.avatar_source(message.user ? message.user->uin : std::string{}, row.avatar_url);
  if (message.time) row.time_text = text_of(message.time->to_text());
  row.content = text_of(message.content);
  row.picture = shown_picture(message);
  row.picture_source = sources.picture_source(row.picture);
  // Only a shown picture gets a name, so here the fallback on the address always works from a web
  // address.
  if (!row.picture.isEmpty()) row.save_name = picture_save_name(message);
  if (message.comment) {
    row.has_comment = true;
    row.comment = text_of(message.comment->content);
  }
  return row;
}

QString shown_picture(const Message& message) {
  if (!message.images || !is_remote_picture(*message.images)) return {};
  return text_of(*message.images);
}

// An empty name is left only for a message with neither time nor picture address.
QString picture_save_name(const Message& message) {
  if (message.time) return text_of(message.time->to_text());
  return message.images ? text_of(picture_stem(*message.images)) : QString{};
}

}  // namespace loomhaven
