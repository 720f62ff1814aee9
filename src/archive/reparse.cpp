#include "archive/reparse.h"

#include <vector>

#include "archive/archive_time.h"
#include "archive/message_fields.h"
#include "archive/sqlite_db.h"
#include "harvest/feed_page.h"
#include "raw/kept_answers.h"

namespace loomhaven {

namespace {

using archive_time::from_micros;

struct NotedAnswer {
  std::int64_t id = 0;
  KeptAnswer where;
};

struct HeldRecord {
  std::int64_t id = 0;
  std::int64_t item = 0;
  MessageFields fields;
};

std::vector<NotedAnswer> noted_answers(sqlite::Database& db) {
  auto statement = db.prepare(
      "SELECT id, file, record_offset, record_length, fetched_at FROM answers AS a "
      "WHERE EXISTS (SELECT 1 FROM messages WHERE answer = a.id) ORDER BY id");
  std::vector<NotedAnswer> answers;
  while (statement.step()) {
    answers.push_back(NotedAnswer{
        statement.int64(0), KeptAnswer{statement.text(1), statement.int64(2), statement.int64(3),
                                       from_micros(statement.int64(4))}});
  }
  return answers;
}

std::optional<std::int64_t> optional_int(const sqlite::Statement& row, int column) {
  if (row.is_null(column)) return std::nullopt;
  return row.int64(column);
}

std::vector<HeldRecord> records_of(sqlite::Statement& statement, std::int64_t answer) {
  statement.bind(1, answer);
  std::vector<HeldRecord> records;
  while (statement.step()) {
    HeldRecord record{statement.int64(0), statement.int64(1), {}};
    MessageFields& f = record.fields;
    f.identity = statement.int64(2);
    f.author_uin = statement.optional_text(3);
    f.author_name = statement.optional_text(4);
    f.type = statement.optional_text(5);
    f.time_text = statement.optional_text(6);
    f.time_us = optional_int(statement, 7);
    if (!statement.is_null(8)) f.span = TimeSpan{statement.int64(8), statement.int64(9)};
    f.content = statement.optional_text(10);
    f.images = statement.optional_text(11);
    f.has_comment = statement.int64(12) != 0;
    f.comment_time_us = optional_int(statement, 13);
    f.comment_content = statement.optional_text(14);
    records.push_back(std::move(record));
  }
  statement.reset();
  return records;
}

// What the record becomes from the item read again: its fields, with the time held unless
// the new one says as much, as a harvest would refresh it.
MessageFields refreshed(const MessageFields& held, MessageFields read) {
  if (!replaces_held_time(read.span, held.span)) {
    read.time_text = held.time_text;
    read.time_us = held.time_us;
    read.span = held.span;
  }
  return read;
}

std::int64_t count_untraced(sqlite::Database& db) {
  auto statement = db.prepare("SELECT count(*) FROM messages WHERE answer IS NULL");
  statement.step();
  return statement.int64(0);
}

}  // namespace

ReparseReport reparse_archive(Archive& archive, const Endpoints& endpoints,
                              const ReadKeptBody& read_body) {
  sqlite::Database& db = archive.database();
  ReparseReport report;
  try {
    sqlite::Transaction transaction(db);
    auto records = db.prepare(
        "SELECT id, answer_item, identity, author_uin, author_name, type, time_text, time_us, "
        "time_low, time_high, content, images, has_comment, comment_time_us, comment_content "
        "FROM messages WHERE answer = ?1 ORDER BY answer_item");
    auto update = db.prepare(
        "UPDATE messages SET identity = ?2, author_uin = ?3, author_name = ?4, type = ?5, "
        "time_text = ?6, time_us = ?7, time_low = ?8, time_high = ?9, content = ?10, "
        "images = ?11, has_comment = ?12, comment_time_us = ?13, comment_content = ?14 "
        "WHERE id = ?1");
    auto person = db.prepare(
        "INSERT INTO people (uin, username) VALUES (?1, ?2) "
        "ON CONFLICT (uin) DO UPDATE SET username = excluded.username");
    for (const NotedAnswer& answer : noted_answers(db)) {
      const std::vector<HeldRecord> held = records_of(records, answer.id);
      const std::optional<std::string> body = read_body(answer.where);
      if (!body) {
        ++report.answers_missing;
        continue;
      }
      ++report.answers;
      const StoppedClock fetched(answer.where.fetched_local, 0);
      const FeedPageRead page = read_feed_answer(*body, fetched, endpoints);
      for (const HeldRecord& record : held) {
        // An answer that holds fewer items than were taken from it is not the one noted.
        if (record.item < 0 || record.item >= static_cast<std::int64_t>(page.items.size())) {
          continue;
        }
        ++report.messages;
        const MessageFields now = refreshed(
            record.fields, message_fields(page.items[static_cast<std::size_t>(record.item)]));
        if (now.author_uin) person.bind(1, *now.author_uin).bind(2, now.author_name).run();
        if (now == record.fields) continue;
        ++report.changed;
        update.bind(1, record.id)
            .bind(2, now.identity)
            .bind(3, now.author_uin)
            .bind(4, now.author_name)
            .bind(5, now.type)
            .bind(6, now.time_text)
            .bind(7, now.time_us)
            .bind(8, now.span ? std::optional<std::int64_t>(now.span->low) : std::nullopt)
            .bind(9, now.span ? std::optional<std::int64_t>(now.span->high) : std::nullopt)
            .bind(10, now.content)
            .bind(11, now.images)
            .bind(12, now.has_comment ? 1 : 0)
            .bind(13, now.comment_time_us)
            .bind(14, now.comment_content)
            .run();
      }
    }
    report.untraced = count_untraced(db);
    transaction.commit();
  } catch (const sqlite::SqliteError& e) {
    if (e.code() == SQLITE_FULL) {
      throw ArchiveError(ArchiveFault::disk_full, "磁盘空间不足：存档未改变");
    }
    throw ArchiveError(ArchiveFault::write_failed,
                       std::string("存档写入失败，存档未改变（") + e.what() + "）");
  }
  return report;
}

ReparseReport reparse_archive(Archive& archive, const Endpoints& endpoints) {
  const std::filesystem::path folder = archive.path().parent_path();
  return reparse_archive(archive, endpoints,
                         [&folder](const KeptAnswer& where) -> std::optional<std::string> {
                           auto answer = read_kept_answer(folder, where);
                           if (!answer) return std::nullopt;
                           return std::move(answer->body);
                         });
}

}  // namespace loomhaven
