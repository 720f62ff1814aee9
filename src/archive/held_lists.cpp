/*
 * Searches and reads the two lists kept beside the feed, posts and guestbook, through one set of
 * functions driven by a small table of column names. A search yields rowids in list order, newest
 * first, and the held_..._at functions turn such rowids into full records. Texts of three
 * characters or more go to the trigram index, while shorter ones are scanned either in SQL or in a
 * HeldTexts copy folded beforehand. That copy comes from read_held_texts followed by
 * fold_held_texts, which also counts the people met.
 */
#include "archive/held_lists.h"

#include <string.h>

#include <algorithm>
#include <unordered_map>

#include "archive/archive.h"
#include "archive/search_fold.h"
#include "archive/source_rows.h"
#include "archive/sqlite_db.h"
#include "sources/service_time.h"

namespace loomhaven {

namespace {

using sources::SourceKey;

// What differs between the two lists' tables; the searches are otherwise the same.
struct ListTable {
  std::string_view table;
  std::string_view index;
  std::string_view id;
  std::string_view time;
  // The column holding the thread (comments with their replies, or the owner's replies).
  std::string_view thread;
  // The row's own text as the index folds it.
  std::string_view indexed_text;
};

// The names and expressions are pasted into SQL unescaped, so they must stay constants from here;
// user input is only ever bound. A post without a forward gives NULL from json_extract, which
// coalesce turns into an empty string, since NULL would otherwise blank the whole text.
const ListTable& table_of(SourceKey source) {
  static const ListTable posts{
      "posts",    "post_search",
      "tid",      "created",
      "comments", "content || coalesce(char(10) || json_extract(forward, '$.content'), '')"};
  static const ListTable guestbook{"guestbook", "guestbook_search", "id",
                                   "time",      "replies",          "content"};
  return source == SourceKey::posts ? posts : guestbook;
}

// post_of reads by position, so the order here must match its column numbers. The variant below
// puts '[]' in place 10 for the same reason: the later columns keep their places and the thread
// parses as empty.
constexpr std::string_view post_columns =
    "tid, uin, name, created, content, content_cut, comment_count, forward_count, "
    "picture_total, pictures, comments, private, location, device, forward";
// The same columns with an empty thread in place of the comments.
constexpr std::string_view post_columns_without_threads =
    "tid, uin, name, created, content, content_cut, comment_count, forward_count, "
    "picture_total, pictures, '[]', private, location, device, forward";
constexpr std::string_view guestbook_columns = "id, uin, name, time, content, private, replies";

sources::Post post_of(const sqlite::Statement& row) {
  sources::Post post;
  post.tid = row.text(0);
  post.uin = row.text(1);
  post.name = row.text(2);
  post.created = row.int64(3);
  post.content = row.text(4);
  post.content_cut = row.int64(5) != 0;
  post.comment_count = row.int64(6);
  post.forward_count = row.int64(7);
  post.picture_total = row.int64(8);
  post.pictures = source_rows::pictures_of(row.text_view(9));
  post.comments = source_rows::comments_of(row.text_view(10));
  post.is_private = row.int64(11) != 0;
  post.location = row.text(12);
  post.device = row.text(13);
  post.forward = source_rows::forward_of(row.optional_text(14));
  return post;
}

sources::GuestbookMessage message_of(const sqlite::Statement& row) {
  sources::GuestbookMessage m;
  m.id = row.text(0);
  m.uin = row.text(1);
  m.name = row.text(2);
  m.time = row.int64(3);
  m.content = row.text(4);
  m.is_private = row.int64(5) != 0;
  m.replies = source_rows::replies_of(row.text_view(6));
  return m;
}

// The id breaks ties between rows of the same second, so that repeated queries return one fixed
// order.
std::string order_of(const ListTable& t) {
  return " ORDER BY " + std::string{t.time} + " DESC, " + std::string{t.id} + " DESC";
}

// Records come back in the order of `rows`, not in list order. A rowid no longer in the table is
// skipped, so the result can be shorter than the request and must not be matched to it by
// position.
template <class Record, class Read>
std::vector<Record> read_rows(Archive& archive, std::string_view columns, const ListTable& t,
                              std::span<const std::int64_t> rows, Read read) {
  std::vector<Record> records;
  records.reserve(rows.size());
  auto statement = archive.database().prepare("SELECT " + std::string{columns} + " FROM " +
                                              std::string{t.table} + " WHERE rowid = ?1");
  for (const std::int64_t row : rows) {
    statement.bind(1, row);
    if (statement.step()) records.push_back(read(statement));
    // SQLite refuses new bindings on a statement that has been stepped until it is reset.
    statement.reset();
  }
  return records;
}

template <class Record, class Read>
std::vector<Record> read_all(Archive& archive, std::string_view columns, const ListTable& t,
                             Read read) {
  std::vector<Record> records;
  auto statement = archive.database().prepare("SELECT " + std::string{columns} + " FROM " +
                                              std::string{t.table} + order_of(t));
  while (statement.step()) records.push_back(read(statement));
  return records;
}

}  // namespace

namespace {

// The rows that pass the filter's parts SQLite answers: the text (through the index, or by
// a scan unless `scan_text` is false), the days and the person.
std::vector<std::int64_t> rows_passing(Archive& archive, SourceKey source,
                                       const MessageFilter& filter, bool scan_text) {
  // json_tree visits the thread at every depth, so replies nested in comments are found too, both
  // by their text here and by their author below.
  const ListTable& t = table_of(source);
  const std::string thread_text = "(SELECT group_concat(value, char(10)) FROM json_tree(" +
                                  std::string{t.thread} + ") WHERE key = 'content')";
  // The constant condition lets each filter part append its own AND, whichever parts are present.
  std::string sql = "SELECT rowid FROM " + std::string{t.table} + " WHERE 1";
  // ?1 the folded text, ?2 and ?3 the day range, ?4 the person: unused ones stay NULL.
  const std::string folded = without_nul(search_fold::fold(filter.text));
  // The length counts code points, not bytes: two Chinese characters take six bytes in UTF-8 but
  // count as two, so they are scanned for.
  const bool indexed = search_fold::length(folded) >= indexed_search_length;
  // With `scan_text` false a short text is left out of the query entirely, and the caller has to
  // apply it to the rows returned.
  const bool by_text = !folded.empty() && (indexed || scan_text);
  if (by_text && indexed) {
    sql += " AND rowid IN (SELECT rowid FROM " + std::string{t.index} + " WHERE " +
           std::string{t.index} + " MATCH ?1)";
  } else if (by_text) {
    // Shorter than a trigram: the rows' texts folded and looked through.
    sql += " AND (instr(loomhaven_fold(" + std::string{t.indexed_text} +
           "), ?1) > 0 OR instr(coalesce(loomhaven_fold(" + thread_text + "), ''), ?1) > 0)";
  }
  if (filter.from) sql += " AND " + std::string{t.time} + " >= ?2";
  if (filter.until) sql += " AND " + std::string{t.time} + " <= ?3";
  // A person matches as the author of the row or as the author of anything in its thread.
  if (filter.person_uin) {
    sql += " AND (uin = ?4 OR EXISTS (SELECT 1 FROM json_tree(" + std::string{t.thread} +
           ") WHERE key = 'uin' AND atom = ?4))";
  }
  sql += order_of(t);
  auto statement = archive.database().prepare(sql);
  // The index takes a quoted phrase in its query language, whereas instr compares plain text,
  // where added quotes would be looked for literally.
  if (by_text) statement.bind(1, indexed ? fts_phrase(folded) : folded);
  if (filter.from) statement.bind(2, sources::unix_seconds_of_service_time(*filter.from));
  if (filter.until) statement.bind(3, sources::unix_seconds_of_service_time(*filter.until));
  if (filter.person_uin) statement.bind(4, *filter.person_uin);
  std::vector<std::int64_t> rows;
  while (statement.step()) rows.push_back(statement.int64(0));
  return rows;
}

// memmem rather than std::string::find: the first byte of a Chinese character is the first
// byte of thousands of others, and the two-way search does not stop at each of them.
bool contains(std::string_view text, std::string_view needle) {
  return ::memmem(text.data(), text.size(), needle.data(), needle.size()) != nullptr;
}

}  // namespace

// A row that is not in the copy, such as one stored after the texts were read, counts as not
// holding the text.
bool HeldTexts::holds(std::int64_t row, std::string_view needle) const {
  const auto found = place.find(row);
  return found != place.end() && contains(folded[found->second].second, needle);
}

std::vector<std::int64_t> find_held_rows(Archive& archive, SourceKey source,
                                         const MessageFilter& filter) {
  return rows_passing(archive, source, filter, true);
}

// Gives the short-text search without folding every row again in SQL. Empty texts and texts for
// the index need nothing from `texts` and go straight to the query.
std::vector<std::int64_t> find_held_rows(Archive& archive, SourceKey source,
                                         const MessageFilter& filter, const HeldTexts& texts) {
  const std::string folded = without_nul(search_fold::fold(filter.text));
  if (folded.empty() || search_fold::length(folded) >= indexed_search_length) {
    return rows_passing(archive, source, filter, false);
  }
  std::vector<std::int64_t> rows;
  if (!filter.from && !filter.until && !filter.person_uin) {
    // The text alone: the folded texts are in the list's order already.
    for (const auto& [row, text] : texts.folded) {
      if (contains(text, folded)) rows.push_back(row);
    }
    return rows;
  }
  rows = rows_passing(archive, source, filter, false);
  // The query has applied only the days and the person; the short text is checked here, and
  // erase_if keeps the list order.
  std::erase_if(rows, [&](std::int64_t row) { return !texts.holds(row, folded); });
  return rows;
}

std::vector<sources::Post> held_posts_at(Archive& archive, std::span<const std::int64_t> rows) {
  return read_rows<sources::Post>(archive, post_columns, table_of(SourceKey::posts), rows, post_of);
}

std::vector<sources::GuestbookMessage> held_guestbook_at(Archive& archive,
                                                         std::span<const std::int64_t> rows) {
  return read_rows<sources::GuestbookMessage>(archive, guestbook_columns,
                                              table_of(SourceKey::guestbook), rows, message_of);
}

std::vector<sources::Post> all_held_posts(Archive& archive) {
  return read_all<sources::Post>(archive, post_columns, table_of(SourceKey::posts), post_of);
}

// Spares parsing every thread when only the posts themselves are needed; comment_count still holds
// the stored number.
std::vector<sources::Post> all_held_posts_without_threads(Archive& archive) {
  return read_all<sources::Post>(archive, post_columns_without_threads, table_of(SourceKey::posts),
                                 post_of);
}

std::vector<sources::GuestbookMessage> all_held_guestbook(Archive& archive) {
  return read_all<sources::GuestbookMessage>(archive, guestbook_columns,
                                             table_of(SourceKey::guestbook), message_of);
}

// Selects the same text expression the SQL scan folds, so both ways of searching look at the same
// words. The order matters to fold_held_texts and to the text-only search, which both rely on
// newest first.
std::vector<HeldTextRow> read_held_texts(Archive& archive, SourceKey source) {
  const ListTable& t = table_of(source);
  auto statement = archive.database().prepare(
      "SELECT rowid, uin, name, " + std::string{t.indexed_text} + ", " + std::string{t.thread} +
      " FROM " + std::string{t.table} + order_of(t));
  std::vector<HeldTextRow> rows;
  while (statement.step()) {
    rows.push_back(HeldTextRow{statement.int64(0), statement.text(1), statement.text(2),
                               statement.text(3), statement.text(4)});
  }
  return rows;
}

// Works on the rows alone, without the archive, so it needs no database access.
HeldTexts fold_held_texts(const std::vector<HeldTextRow>& rows, SourceKey source) {
  HeldTexts texts;
  texts.folded.reserve(rows.size());
  texts.place.reserve(rows.size());
  std::unordered_map<std::string, std::size_t> place;
  // Newest rows first: a person's name is the one met last.
  const auto met = [&](const std::string& uin, const std::string& name) {
    if (uin.empty()) return;
    // try_emplace keeps the first entry, so the name from the newest row stays and older names are
    // ignored. Every meeting counts: someone with one guestbook message and two replies has three
    // appearances.
    const auto [found, added] = place.try_emplace(uin, texts.people.size());
    if (added) texts.people.push_back(HeldPerson{uin, name, 0});
    ++texts.people[found->second].appearances;
  };
  for (const HeldTextRow& row : rows) {
    met(row.uin, row.name);
    std::string thread;
    const auto add = [&](const std::string& uin, const std::string& name,
                         const std::string& content) {
      // An entry without an account number is not counted as a person, but its text still joins
      // the thread and can be found.
      met(uin, name);
      // Joined as the index joins them.
      if (!thread.empty()) thread += '\n';
      thread += content;
    };
    if (source == SourceKey::posts) {
      for (const sources::PostComment& c : source_rows::comments_of(row.thread)) {
        add(c.uin, c.name, c.content);
        for (const sources::PostComment& reply : c.replies) {
          add(reply.uin, reply.name, reply.content);
        }
      }
    } else {
      for (const sources::GuestbookReply& r : source_rows::replies_of(row.thread)) {
        add(r.uin, r.name, r.content);
      }
    }
    // A NUL between the two, so that nothing is found across them.
    texts.place.emplace(row.row, texts.folded.size());
    texts.folded.emplace_back(row.row,
                              search_fold::fold(row.text) + '\0' + search_fold::fold(thread));
  }
  // Most frequent people first; the stable sort leaves equal counts in the order they were first
  // met.
  std::stable_sort(
      texts.people.begin(), texts.people.end(),
      [](const HeldPerson& a, const HeldPerson& b) { return a.appearances > b.appearances; });
  return texts;
}

}  // namespace loomhaven
