/*
 * Parses the archive's kept answers again and rewrites the records whose fields come out
 * different. Each noted answer is joined to the records that name it, and a record's answer_item
 * is its index into the items parsed from that answer. It all runs in one transaction, so a
 * database error part-way leaves the archive unchanged and no report is returned.
 */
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
  // A later fetch puts its own answer on a record, so an older answer may have no records left;
  // such answers are not read, nor counted as missing.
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

std::vector<HeldRecord> records_of(sqlite::Statement& statement, std::int64_t answer) {
  statement.bind(1, answer);
  std::vector<HeldRecord> records;
  while (statement.step()) {
    records.push_back(
        HeldRecord{statement.int64(0), statement.int64(1), read_message_fields(statement, 2)});
  }
  // The statement is shared by all answers, and SQLite takes a new binding only after a reset.
  statement.reset();
  return records;
}

// What the record becomes from the item read again: its fields, with the time held unless
// the new one says as much, as a harvest would refresh it.
MessageFields refreshed(const MessageFields& held, MessageFields read) {
  // Text, time and span are kept or replaced together, so that they describe the same printed
  // time.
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
    auto records = db.prepare("SELECT id, answer_item, " + std::string(message_field_columns) +
                              " FROM messages WHERE answer = ?1 ORDER BY answer_item");
    // Placeholders ?2 to ?14 stand for the columns of message_field_columns in order; a column
    // added there needs one more here.
    auto update = db.prepare("UPDATE messages SET (" + std::string(message_field_columns) +
                             ") = (?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14) "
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
      // The clock stands at the moment of the fetch, so a text such as "3分钟前" counts back from
      // then and not from today.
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
        // Comes before the comparison, so a name is stored even when its record is unchanged;
        // answers run by ascending id, so the name from the latest one stays.
        if (now.author_uin) person.bind(1, *now.author_uin).bind(2, now.author_name).run();
        // Records that read the same are not written: they count in messages but not in changed.
        if (now == record.fields) continue;
        ++report.changed;
        update.bind(1, record.id);
        bind_message_fields(update, 2, now);
        update.run();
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
  // The lambda borrows folder, which outlives it because the call finishes before this function
  // returns.
  return reparse_archive(archive, endpoints,
                         [&folder](const KeptAnswer& where) -> std::optional<std::string> {
                           auto answer = read_kept_answer(folder, where);
                           if (!answer) return std::nullopt;
                           return std::move(answer->body);
                         });
}

}  // namespace loomhaven
