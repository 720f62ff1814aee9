/*
 * Stores a page in a fixed order: the answer first, then a record per item, then the counters of
 * the walk and the run. The answer's row id goes into the records together with the item's index,
 * so a message can be traced back to where it came from. While the items are written, the last one
 * that was inserted or served as an anchor is remembered and becomes the walk's last message.
 */
#include "archive/page_writes.h"

#include <string>

#include "archive/archive_time.h"
#include "archive/message_fields.h"
#include "archive/sqlite_db.h"

namespace loomhaven::page_commit {

namespace {

// The record of the page's answer, noted with the page; none when it was not kept.
std::optional<std::int64_t> note_answer(sqlite::Database& db, const PageToCommit& page) {
  if (page.answer == nullptr) return std::nullopt;
  db.prepare(
        "INSERT INTO answers (run, walk, page_offset, file, record_offset, record_length, "
        "fetched_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
      .bind(1, page.run)
      .bind(2, page.walk)
      .bind(3, page.offset)
      .bind(4, page.answer->file)
      .bind(5, page.answer->offset)
      .bind(6, page.answer->length)
      .bind(7, archive_time::to_micros(page.answer->fetched_local))
      .run();
  return db.last_insert_id();
}

}  // namespace

void write_page(sqlite::Database& db, const PageToCommit& page, const std::vector<PageItem>& items,
                int new_items) {
  // message_field_columns has to name exactly thirteen columns, in the order bind_message_fields
  // binds them from ?2 on. ?15 fills both first_run and last_run, since this run is the first and
  // the latest to see the record.
  auto insert = db.prepare("INSERT INTO messages (rank, " + std::string(message_field_columns) +
                           ", first_run, last_run, answer, answer_item) VALUES (?1, ?2, ?3, "
                           "?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?15, ?16, "
                           "?17)");
  // The newest fetch's fields win, except a time that says less than the one held
  // (an absolute time never turns relative again, so this keeps the better one).
  auto refresh = db.prepare(
      "UPDATE messages SET author_name = ?2, type = ?3, has_comment = ?4, "
      "comment_time_us = ?5, comment_content = ?6, last_run = ?7, answer = ?13, "
      "answer_item = ?14, "
      "time_text = CASE WHEN ?11 THEN ?8 ELSE time_text END, "
      "time_us = CASE WHEN ?11 THEN ?9 ELSE time_us END, "
      "time_low = CASE WHEN ?11 THEN ?10 ELSE time_low END, "
      "time_high = CASE WHEN ?11 THEN ?12 ELSE time_high END WHERE id = ?1");
  auto person = db.prepare(
      "INSERT INTO people (uin, username) VALUES (?1, ?2) "
      "ON CONFLICT (uin) DO UPDATE SET username = excluded.username");

  const std::optional<std::int64_t> answer = note_answer(db, page);
  std::optional<std::int64_t> last_id;
  std::int64_t place = 0;
  for (const PageItem& item : items) {
    // The item's place in the answer, for reading it again from there.
    const auto answer_item = answer ? std::optional<std::int64_t>(place) : std::nullopt;
    // Counted for held and new items alike, so the third item of a page has place 2 whatever the
    // others were.
    ++place;
    const MessageFields f = message_fields(*item.feed);
    const auto low = f.span ? std::optional<std::int64_t>(f.span->low) : std::nullopt;
    const auto high = f.span ? std::optional<std::int64_t>(f.span->high) : std::nullopt;
    if (item.match) {
      // Parameter 11 switches the four time columns together, so printed text, moment and bounds
      // do not mix two fetches. The rank is not written here.
      refresh.bind(1, item.match->id)
          .bind(2, f.author_name)
          .bind(3, f.type)
          .bind(4, f.has_comment ? 1 : 0)
          .bind(5, f.comment_time_us)
          .bind(6, f.comment_content)
          .bind(7, page.run)
          .bind(8, f.time_text)
          .bind(9, f.time_us)
          .bind(10, low)
          .bind(11, replaces_held_time(f.span, item.match->span) ? 1 : 0)
          .bind(12, high)
          .bind(13, answer)
          .bind(14, answer_item)
          .run();
      // A held item out of the page's order is not where the walk stands.
      if (item.anchor) last_id = item.match->id;
    } else {
      insert.bind(1, item.rank);
      bind_message_fields(insert, 2, f);
      insert.bind(15, page.run).bind(16, answer).bind(17, answer_item).run();
      // Has to be read before the people upsert below, which may insert a row of its own and
      // change the database's last id.
      last_id = db.last_insert_id();
    }
    if (f.author_uin) person.bind(1, *f.author_uin).bind(2, f.author_name).run();
  }

  // A page with neither a new item nor an anchor leaves last_id empty, and coalesce then keeps the
  // walk's earlier last message while the offset still moves on.
  db.prepare(
        "UPDATE walks SET next_offset = ?2, last_message = coalesce(?3, last_message), "
        "pages = pages + 1, new_items = new_items + ?4 WHERE id = ?1")
      .bind(1, page.walk)
      .bind(2, page.next_offset)
      .bind(3, last_id)
      .bind(4, new_items)
      .run();
  db.prepare("UPDATE runs SET pages = pages + 1, new_items = new_items + ?2 WHERE id = ?1")
      .bind(1, page.run)
      .bind(2, new_items)
      .run();
}

}  // namespace loomhaven::page_commit
