#include "archive/archive_schema.h"

#include <array>
#include <stdexcept>
#include <string>

#include "archive/sqlite_db.h"

namespace loomhaven::archive_schema {

namespace {

// Values that stay absent in a parsed record stay NULL here, so that a record read back
// equals the parsed one field for field. Times are local wall-clock microseconds since
// 1970-01-01 (the feed prints no zone). A message's rank orders the feed, newest first.
constexpr std::string_view version_1 = R"sql(
CREATE TABLE account (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  uin TEXT NOT NULL,
  nickname TEXT,
  avatar BLOB,
  avatar_fetched_at INTEGER
);
CREATE TABLE runs (
  id INTEGER PRIMARY KEY,
  kind TEXT NOT NULL,
  started_at INTEGER NOT NULL,
  ended_at INTEGER,
  outcome TEXT,
  pages INTEGER NOT NULL DEFAULT 0,
  new_items INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE messages (
  id INTEGER PRIMARY KEY,
  rank INTEGER NOT NULL,
  identity INTEGER NOT NULL,
  author_uin TEXT,
  author_name TEXT,
  type TEXT,
  time_text TEXT,
  time_us INTEGER,
  time_low INTEGER,
  time_high INTEGER,
  content TEXT,
  images TEXT,
  has_comment INTEGER NOT NULL DEFAULT 0,
  comment_time_us INTEGER,
  comment_content TEXT,
  first_run INTEGER NOT NULL REFERENCES runs (id),
  last_run INTEGER NOT NULL REFERENCES runs (id)
);
CREATE INDEX messages_by_rank ON messages (rank);
CREATE INDEX messages_by_identity ON messages (identity);
CREATE TABLE people (
  uin TEXT PRIMARY KEY,
  username TEXT NOT NULL,
  avatar BLOB,
  avatar_fetched_at INTEGER
) WITHOUT ROWID;
CREATE TABLE walks (
  id INTEGER PRIMARY KEY,
  kind TEXT NOT NULL CHECK (kind IN ('full', 'update')),
  state TEXT NOT NULL CHECK (state IN ('open', 'complete', 'abandoned')),
  started_run INTEGER NOT NULL REFERENCES runs (id),
  ended_run INTEGER REFERENCES runs (id),
  next_offset INTEGER NOT NULL DEFAULT 0,
  last_message INTEGER REFERENCES messages (id),
  stop_message INTEGER REFERENCES messages (id),
  stop_time_us INTEGER,
  pages INTEGER NOT NULL DEFAULT 0,
  new_items INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE pictures (
  address TEXT PRIMARY KEY,
  file TEXT NOT NULL,
  state TEXT NOT NULL CHECK (state IN ('saved', 'failed')),
  attempts INTEGER NOT NULL DEFAULT 1,
  fetched_at INTEGER NOT NULL
) WITHOUT ROWID;
)sql";

// What the probe found when a walk began, so that a walk resumed without the probe can
// still tell how far it has come.
constexpr std::string_view version_2 = "ALTER TABLE walks ADD COLUMN feed_size INTEGER;";

// The search index: the text and the comment of every message, folded (loomhaven_fold),
// as trigrams, so that any substring of three characters or more is found without a
// scan. It keeps no copy of the texts (contentless); triggers keep it in step with the
// messages, and this step indexes what an older archive already holds.
constexpr std::string_view version_3 = R"sql(
CREATE VIRTUAL TABLE message_search USING fts5(
  content, comment, content = '', columnsize = 0, tokenize = 'trigram case_sensitive 1');
CREATE TRIGGER messages_search_insert AFTER INSERT ON messages BEGIN
  INSERT INTO message_search (rowid, content, comment)
  VALUES (new.id, loomhaven_fold(new.content), loomhaven_fold(new.comment_content));
END;
CREATE TRIGGER messages_search_update AFTER UPDATE OF content, comment_content ON messages
WHEN old.content IS NOT new.content OR old.comment_content IS NOT new.comment_content BEGIN
  INSERT INTO message_search (message_search, rowid, content, comment)
  VALUES ('delete', old.id, loomhaven_fold(old.content), loomhaven_fold(old.comment_content));
  INSERT INTO message_search (rowid, content, comment)
  VALUES (new.id, loomhaven_fold(new.content), loomhaven_fold(new.comment_content));
END;
CREATE TRIGGER messages_search_delete AFTER DELETE ON messages BEGIN
  INSERT INTO message_search (message_search, rowid, content, comment)
  VALUES ('delete', old.id, loomhaven_fold(old.content), loomhaven_fold(old.comment_content));
END;
INSERT INTO message_search (rowid, content, comment)
SELECT id, loomhaven_fold(content), loomhaven_fold(comment_content) FROM messages;
)sql";

// The service's own answers, kept in the account's raw folder: the file each run wrote,
// and for every page the record that holds its answer (the gzip member's place in the
// file) with the moment it came, which its relative times were read against. A message
// notes the last answer that carried it and its item's place in that answer, so that it
// can be read again from there; messages of runs before answers were kept note none.
constexpr std::string_view version_4 = R"sql(
ALTER TABLE runs ADD COLUMN raw_file TEXT;
CREATE TABLE answers (
  id INTEGER PRIMARY KEY,
  run INTEGER NOT NULL REFERENCES runs (id),
  walk INTEGER NOT NULL REFERENCES walks (id),
  page_offset INTEGER NOT NULL,
  file TEXT NOT NULL,
  record_offset INTEGER NOT NULL,
  record_length INTEGER NOT NULL,
  fetched_at INTEGER NOT NULL
);
ALTER TABLE messages ADD COLUMN answer INTEGER;
ALTER TABLE messages ADD COLUMN answer_item INTEGER;
CREATE INDEX messages_by_answer ON messages (answer);
)sql";

// A crashed or failed run's file of answers is checked (its torn tail cut) by the next
// harvest once, and never read again after that.
constexpr std::string_view version_5 =
    "ALTER TABLE runs ADD COLUMN raw_checked INTEGER NOT NULL DEFAULT 0;";

// The owner's own lists beside the feed, each record once under the service's own id,
// never removed when the service stops listing it: the posts (pictures, comments with
// their replies and a forward's original kept as JSON) and the guestbook's messages (the
// owner's replies likewise). Times are Unix seconds as the service sends them. A record
// notes the answer that last carried it and the last whole walk that saw it, so that what
// the service no longer lists can be counted apart. A source's walks keep their position
// in the list (the checkpoint), and every walk that learnt the service's count notes it.
constexpr std::string_view version_6 = R"sql(
CREATE TABLE posts (
  tid TEXT PRIMARY KEY,
  uin TEXT NOT NULL,
  name TEXT NOT NULL,
  created INTEGER NOT NULL,
  content TEXT NOT NULL,
  content_cut INTEGER NOT NULL,
  comment_count INTEGER NOT NULL,
  forward_count INTEGER NOT NULL,
  picture_total INTEGER NOT NULL,
  pictures TEXT NOT NULL,
  comments TEXT NOT NULL,
  private INTEGER NOT NULL,
  location TEXT NOT NULL,
  device TEXT NOT NULL,
  forward TEXT,
  first_run INTEGER NOT NULL REFERENCES runs (id),
  last_run INTEGER NOT NULL REFERENCES runs (id),
  seen_walk INTEGER,
  answer_file TEXT,
  answer_offset INTEGER,
  answer_length INTEGER
);
CREATE INDEX posts_by_time ON posts (created);
CREATE TABLE guestbook (
  id TEXT PRIMARY KEY,
  uin TEXT NOT NULL,
  name TEXT NOT NULL,
  time INTEGER NOT NULL,
  content TEXT NOT NULL,
  private INTEGER NOT NULL,
  replies TEXT NOT NULL,
  first_run INTEGER NOT NULL REFERENCES runs (id),
  last_run INTEGER NOT NULL REFERENCES runs (id),
  seen_walk INTEGER,
  answer_file TEXT,
  answer_offset INTEGER,
  answer_length INTEGER
);
CREATE INDEX guestbook_by_time ON guestbook (time);
CREATE TABLE source_walks (
  id INTEGER PRIMARY KEY,
  source TEXT NOT NULL,
  kind TEXT NOT NULL CHECK (kind IN ('full', 'update')),
  state TEXT NOT NULL CHECK (state IN ('open', 'complete', 'abandoned')),
  started_run INTEGER NOT NULL REFERENCES runs (id),
  ended_run INTEGER REFERENCES runs (id),
  position INTEGER NOT NULL DEFAULT 0,
  service_total INTEGER,
  pages INTEGER NOT NULL DEFAULT 0,
  new_rows INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX source_walks_by_source ON source_walks (source, state);
)sql";

// The owner's lists in the order they are shown and written (newest first), without a sort,
// and their search index, kept as the feed's is (folded trigrams, no copy of
// the texts, triggers in step with the rows): a post's text with a forward's original, and
// its comment thread (every comment's and reply's text); a guestbook message's text, and
// the owner's replies. The threads are JSON (source_rows): json_tree finds every "content"
// in them, the replies' included.
constexpr std::string_view version_7 = R"sql(
CREATE INDEX posts_in_list_order ON posts (created, tid);
CREATE INDEX guestbook_in_list_order ON guestbook (time, id);
CREATE VIRTUAL TABLE post_search USING fts5(
  content, thread, content = '', columnsize = 0, tokenize = 'trigram case_sensitive 1');
CREATE TRIGGER posts_search_insert AFTER INSERT ON posts BEGIN
  INSERT INTO post_search (rowid, content, thread) VALUES (new.rowid,
    loomhaven_fold(new.content || coalesce(char(10) || json_extract(new.forward, '$.content'), '')),
    loomhaven_fold((SELECT group_concat(value, char(10)) FROM json_tree(new.comments)
                    WHERE key = 'content')));
END;
CREATE TRIGGER posts_search_update AFTER UPDATE OF content, comments, forward ON posts
WHEN old.content IS NOT new.content OR old.comments IS NOT new.comments
  OR old.forward IS NOT new.forward BEGIN
  INSERT INTO post_search (post_search, rowid, content, thread) VALUES ('delete', old.rowid,
    loomhaven_fold(old.content || coalesce(char(10) || json_extract(old.forward, '$.content'), '')),
    loomhaven_fold((SELECT group_concat(value, char(10)) FROM json_tree(old.comments)
                    WHERE key = 'content')));
  INSERT INTO post_search (rowid, content, thread) VALUES (new.rowid,
    loomhaven_fold(new.content || coalesce(char(10) || json_extract(new.forward, '$.content'), '')),
    loomhaven_fold((SELECT group_concat(value, char(10)) FROM json_tree(new.comments)
                    WHERE key = 'content')));
END;
INSERT INTO post_search (rowid, content, thread) SELECT rowid,
  loomhaven_fold(content || coalesce(char(10) || json_extract(forward, '$.content'), '')),
  loomhaven_fold((SELECT group_concat(value, char(10)) FROM json_tree(comments)
                  WHERE key = 'content'))
FROM posts;
CREATE VIRTUAL TABLE guestbook_search USING fts5(
  content, thread, content = '', columnsize = 0, tokenize = 'trigram case_sensitive 1');
CREATE TRIGGER guestbook_search_insert AFTER INSERT ON guestbook BEGIN
  INSERT INTO guestbook_search (rowid, content, thread) VALUES (new.rowid,
    loomhaven_fold(new.content),
    loomhaven_fold((SELECT group_concat(value, char(10)) FROM json_tree(new.replies)
                    WHERE key = 'content')));
END;
CREATE TRIGGER guestbook_search_update AFTER UPDATE OF content, replies ON guestbook
WHEN old.content IS NOT new.content OR old.replies IS NOT new.replies BEGIN
  INSERT INTO guestbook_search (guestbook_search, rowid, content, thread) VALUES ('delete',
    old.rowid, loomhaven_fold(old.content),
    loomhaven_fold((SELECT group_concat(value, char(10)) FROM json_tree(old.replies)
                    WHERE key = 'content')));
  INSERT INTO guestbook_search (rowid, content, thread) VALUES (new.rowid,
    loomhaven_fold(new.content),
    loomhaven_fold((SELECT group_concat(value, char(10)) FROM json_tree(new.replies)
                    WHERE key = 'content')));
END;
INSERT INTO guestbook_search (rowid, content, thread) SELECT rowid, loomhaven_fold(content),
  loomhaven_fold((SELECT group_concat(value, char(10)) FROM json_tree(replies)
                  WHERE key = 'content'))
FROM guestbook;
)sql";

// Adding a step is adding one line here.
constexpr std::array<std::string_view, 7> steps = {version_1, version_2, version_3, version_4,
                                                   version_5, version_6, version_7};

}  // namespace

std::span<const std::string_view> migrations() { return steps; }

int current_version() { return static_cast<int>(steps.size()); }

void migrate(sqlite::Database& db) {
  auto read_version = db.prepare("PRAGMA user_version");
  read_version.step();
  const auto from = read_version.int64(0);
  read_version.reset();
  // The opening refuses such a file first; this never runs a step that is not there.
  if (from < 0 || from > current_version()) {
    throw std::out_of_range("archive format version " + std::to_string(from));
  }
  for (auto version = from; version < current_version(); ++version) {
    sqlite::Transaction transaction(db);
    db.execute(steps[static_cast<std::size_t>(version)]);
    // PRAGMA takes no bound parameters; the value is our own step number.
    db.execute("PRAGMA user_version = " + std::to_string(version + 1));
    transaction.commit();
  }
}

}  // namespace loomhaven::archive_schema
