/*
 * Carries a parsed feed item into the columns of its record and back: the item is flattened into
 * plain fields, which are bound to a statement or read from a row in one fixed column order. A
 * separate rule decides whether a newly fetched time may replace the held one.
 */
#include "archive/message_fields.h"

#include "archive/archive_time.h"
#include "archive/sqlite_db.h"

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
  // Tells a comment that has neither time nor text from no comment at all.
  fields.has_comment = m.comment != nullptr;
  if (m.comment) {
    if (m.comment->time) fields.comment_time_us = archive_time::to_micros(*m.comment->time);
    fields.comment_content = m.comment->content;
  }
  return fields;
}

void bind_message_fields(sqlite::Statement& statement, int first, const MessageFields& f) {
  // Both bounds come from one span, so they are null together; reading relies on this and tests
  // the low one alone.
  const auto low = f.span ? std::optional<std::int64_t>(f.span->low) : std::nullopt;
  const auto high = f.span ? std::optional<std::int64_t>(f.span->high) : std::nullopt;
  // The offsets must follow message_field_columns and read_message_fields; a column added to one
  // has to be added to all three.
  statement.bind(first, f.identity)
      .bind(first + 1, f.author_uin)
      .bind(first + 2, f.author_name)
      .bind(first + 3, f.type)
      .bind(first + 4, f.time_text)
      .bind(first + 5, f.time_us)
      .bind(first + 6, low)
      .bind(first + 7, high)
      .bind(first + 8, f.content)
      .bind(first + 9, f.images)
      .bind(first + 10, f.has_comment ? 1 : 0)
      .bind(first + 11, f.comment_time_us)
      .bind(first + 12, f.comment_content);
}

MessageFields read_message_fields(const sqlite::Statement& row, int first) {
  MessageFields f;
  f.identity = row.int64(first);
  f.author_uin = row.optional_text(first + 1);
  f.author_name = row.optional_text(first + 2);
  f.type = row.optional_text(first + 3);
  f.time_text = row.optional_text(first + 4);
  f.time_us = row.optional_int64(first + 5);
  if (!row.is_null(first + 6)) f.span = TimeSpan{row.int64(first + 6), row.int64(first + 7)};
  f.content = row.optional_text(first + 8);
  f.images = row.optional_text(first + 9);
  f.has_comment = row.int64(first + 10) != 0;
  f.comment_time_us = row.optional_int64(first + 11);
  f.comment_content = row.optional_text(first + 12);
  return f;
}

bool replaces_held_time(const std::optional<TimeSpan>& fetched,
                        const std::optional<TimeSpan>& held) {
  // A fetched span of width 60 replaces a held one of 60 or 3600, but one of 3600 does not replace
  // 60. With nothing held the answer is true even if nothing was fetched; a missing fetched span
  // does not displace a held one.
  return !held || (fetched && fetched->width() <= held->width());
}

}  // namespace loomhaven
