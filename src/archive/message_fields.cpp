#include "archive/message_fields.h"

#include "archive/archive_time.h"

namespace loomhaven {

MessageFields message_fields(const FeedItem& item) {
  const Message& m = *item.message;
  MessageFields fields;
  fields.identity = identity_key(m);
  if (m.user) {
    fields.author_uin = m.user->uin;
    fields.author_name = m.user->username;
  }
  fields.type = m.type;
  fields.time_text = item.time_text;
  if (m.time) fields.time_us = archive_time::to_micros(*m.time);
  fields.span = time_span_of(item);
  fields.content = m.content;
  fields.images = m.images;
  fields.has_comment = m.comment != nullptr;
  if (m.comment) {
    if (m.comment->time) fields.comment_time_us = archive_time::to_micros(*m.comment->time);
    fields.comment_content = m.comment->content;
  }
  return fields;
}

bool replaces_held_time(const std::optional<TimeSpan>& fetched,
                        const std::optional<TimeSpan>& held) {
  return !held || (fetched && fetched->width() <= held->width());
}

}  // namespace loomhaven
