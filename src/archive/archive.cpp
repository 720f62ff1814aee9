/*
 * Maps the archive's calls onto SQL over the single connection that the constructor opens, and
 * turns rows back into plain structs. Writes go through archive_write, while reads step a prepared
 * statement directly. The row readers (walk_of, run_of) take columns by position, so each depends
 * on the column list declared just above it. A harvest calls begin_run first, passes that id to
 * start_walk, and closes both later with finish_walk and end_run. load_into goes the other way and
 * rebuilds a session's messages from the stored rows.
 */
#include "archive/archive.h"

#include "archive/archive_lock.h"
#include "archive/archive_open.h"
#include "archive/archive_write.h"
#include "archive/archive_search.h"
#include "archive/archive_time.h"
#include "archive/sqlite_db.h"
#include "harvest/run_names.h"

namespace loomhaven {

namespace {

using archive_time::to_micros;

// Empty both for a NULL column and for a stored number that archive_time::readable gives no time
// for, so callers cannot tell the two apart.
std::optional<DateTime> optional_time(const sqlite::Statement& row, int column) {
  if (row.is_null(column)) return std::nullopt;
  return archive_time::readable(row.int64(column));
}

// A time that must be there: one out of reach reads as the earliest.
DateTime required_time(const sqlite::Statement& row, int column) {
  return archive_time::readable(row.int64(column)).value_or(DateTime::earliest());
}

const char* kind_text(WalkKind kind) { return kind == WalkKind::update ? "update" : "full"; }

// The open case leaves the switch and shares the final return. Without a default label, a compiler
// can warn when a new state is added but not handled here.
const char* state_text(WalkState state) {
  switch (state) {
    case WalkState::complete:
      return "complete";
    case WalkState::abandoned:
      return "abandoned";
    case WalkState::open:
      break;
  }
  return "open";
}

// A word that is neither "complete" nor "abandoned" reads as open. open_walks filters on the
// stored word itself, so such a row would show as open in walks() yet not be listed there.
WalkState state_of(std::string_view text) {
  if (text == "complete") return WalkState::complete;
  if (text == "abandoned") return WalkState::abandoned;
  return WalkState::open;
}

// walk_of reads these columns by index, so a new one belongs at the end, or the indexes must move
// with it. The trailing space lets a WHERE or ORDER BY clause be appended directly.
constexpr std::string_view walk_columns =
    "SELECT id, kind, state, started_run, next_offset, last_message, stop_message, "
    "stop_time_us, pages, new_items, feed_size FROM walks ";

WalkInfo walk_of(const sqlite::Statement& row) {
  WalkInfo walk;
  walk.id = row.int64(0);
  walk.kind = row.text_view(1) == "update" ? WalkKind::update : WalkKind::full;
  walk.state = state_of(row.text_view(2));
  walk.started_run = row.int64(3);
  walk.next_offset = row.int64(4);
  walk.last_message = row.optional_int64(5);
  walk.stop_message = row.optional_int64(6);
  walk.stop_time = optional_time(row, 7);
  walk.pages = row.int64(8);
  walk.new_items = row.int64(9);
  walk.feed_size = row.optional_int64(10);
  return walk;
}

// The condition becomes part of the SQL text, so it must be a fixed string from the code; values
// belong in bound parameters, as walk() does it.
std::vector<WalkInfo> walks_where(sqlite::Database& db, std::string_view condition) {
  auto statement = db.prepare(std::string(walk_columns) + std::string(condition));
  std::vector<WalkInfo> walks;
  while (statement.step()) walks.push_back(walk_of(statement));
  return walks;
}

constexpr std::string_view run_columns =
    "SELECT id, kind, started_at, ended_at, outcome, pages, new_items FROM runs ";

// Fills RunInfo by position, so the order here has to follow the struct's fields as well as
// run_columns. A NULL outcome stays absent and is never passed to outcome_from_stored.
RunInfo run_of(const sqlite::Statement& row) {
  const std::optional<std::string> outcome = row.optional_text(4);
  return RunInfo{row.int64(0),
                 mode_from_stored(row.text_view(1)),
                 required_time(row, 2),
                 optional_time(row, 3),
                 outcome ? std::optional{outcome_from_stored(*outcome)} : std::nullopt,
                 row.int64(5),
                 row.int64(6)};
}


}  // namespace

std::filesystem::path Archive::file_in(const std::filesystem::path& folder) {
  return folder / file_name;
}

// A reader returns early with lock_ left null. A writer's steps depend on their order: the lock
// file lies beside the archive, so the folder must exist first, and the lock must be held before
// the file is opened and perhaps migrated. Because lock_ is declared before db_, destruction
// closes the connection before this object gives up its share of the lock.
Archive::Archive(const std::filesystem::path& file, ArchiveOptions options)
    : path_(file), options_(std::move(options)) {
  if (options_.read_only) {
    db_ = archive_open::open_reading(file, options_.vfs);
    return;
  }
  archive_open::make_account_folder(file.parent_path());
  lock_ = ArchiveLock::acquire(std::filesystem::path(file.string() + ".lock"));
  db_ = archive_open::open_connection(file, options_.vfs);
}

// Archive can be neither copied nor moved; returning the temporary directly works because C++17
// constructs it in the caller's place. A named local could not be returned.
Archive Archive::for_reading(const std::filesystem::path& file) {
  ArchiveOptions options;
  options.read_only = true;
  return Archive(file, options);
}

// Defined here because the header only forward-declares sqlite::Database, and unique_ptr needs the
// complete type to delete it.
Archive::~Archive() = default;

// The fixed id 1 keeps the account in a single row. A repeated call updates the uin and nickname
// and leaves the stored avatar as it is.
void Archive::set_account(const std::string& uin, const std::optional<std::string>& nickname) {
  archive_write([&] {
    db_->prepare(
           "INSERT INTO account (id, uin, nickname) VALUES (1, ?1, ?2) "
           "ON CONFLICT (id) DO UPDATE SET uin = excluded.uin, nickname = excluded.nickname")
        .bind(1, uin)
        .bind(2, nickname)
        .run();
  });
}

std::optional<AccountInfo> Archive::account() {
  auto row =
      db_->prepare("SELECT uin, nickname, avatar, avatar_fetched_at FROM account WHERE id = 1");
  if (!row.step()) return std::nullopt;
  AccountInfo info{row.text(0), row.optional_text(1), std::nullopt, optional_time(row, 3)};
  if (!row.is_null(2)) info.avatar = row.blob(2);
  return info;
}

// Only updates: before set_account has made row 1 this matches nothing and the picture is not
// stored.
void Archive::set_account_avatar(const std::string& bytes, const DateTime& fetched_at) {
  archive_write([&] {
    db_->prepare("UPDATE account SET avatar = ?1, avatar_fetched_at = ?2 WHERE id = 1")
        .bind_blob(1, bytes)
        .bind(2, to_micros(fetched_at))
        .run();
  });
}

// A person not seen before gets a row with an empty username; for a known one only the picture and
// its time change, so the stored name survives.
void Archive::set_person_avatar(const std::string& uin, const std::string& bytes,
                                const DateTime& fetched_at) {
  archive_write([&] {
    db_->prepare(
           "INSERT INTO people (uin, username, avatar, avatar_fetched_at) VALUES (?1, '', ?2, ?3) "
           "ON CONFLICT (uin) DO UPDATE SET avatar = excluded.avatar, "
           "avatar_fetched_at = excluded.avatar_fetched_at")
        .bind(1, uin)
        .bind_blob(2, bytes)
        .bind(3, to_micros(fetched_at))
        .run();
  });
}

// The IS NOT NULL test makes an unknown person and a known one without a picture give the same
// empty result.
std::optional<std::string> Archive::person_avatar(const std::string& uin) {
  auto row = db_->prepare("SELECT avatar FROM people WHERE uin = ?1 AND avatar IS NOT NULL");
  row.bind(1, uin);
  if (!row.step()) return std::nullopt;
  return row.blob(0);
}

std::int64_t Archive::begin_run(HarvestMode kind, const DateTime& now) {
  std::int64_t id = 0;
  archive_write([&] {
    db_->prepare("INSERT INTO runs (kind, started_at) VALUES (?1, ?2)")
        .bind(1, stored_name(kind))
        .bind(2, to_micros(now))
        .run();
    // Must directly follow the insert: SQLite's last insert id belongs to the connection and
    // changes with its next insert.
    id = db_->last_insert_id();
  });
  return id;
}

void Archive::end_run(std::int64_t run, HarvestOutcome outcome, const DateTime& now) {
  archive_write([&] {
    db_->prepare("UPDATE runs SET ended_at = ?2, outcome = ?3 WHERE id = ?1")
        .bind(1, run)
        .bind(2, to_micros(now))
        .bind(3, stored_name(outcome))
        .run();
  });
}

void Archive::set_run_raw_file(std::int64_t run, const std::string& file) {
  archive_write([&] {
    db_->prepare("UPDATE runs SET raw_file = ?2 WHERE id = ?1").bind(1, run).bind(2, file).run();
  });
}

// The bound is strict because the current run also has no outcome yet and would otherwise match.
// With before_run 7, an unended run 5 with an unchecked file is returned, a failed run 6 too, and
// run 7 is not.
std::vector<RawFileToCheck> Archive::raw_files_to_check(std::int64_t before_run) {
  auto statement = db_->prepare(
      "SELECT id, raw_file FROM runs WHERE id < ?1 AND raw_file IS NOT NULL "
      "AND raw_checked = 0 AND (outcome IS NULL OR outcome = ?2) ORDER BY id");
  statement.bind(1, before_run).bind(2, stored_name(HarvestOutcome::failed));
  std::vector<RawFileToCheck> files;
  while (statement.step()) files.push_back(RawFileToCheck{statement.int64(0), statement.text(1)});
  return files;
}

void Archive::set_run_raw_checked(std::int64_t run) {
  archive_write([&] {
    db_->prepare("UPDATE runs SET raw_checked = 1 WHERE id = ?1").bind(1, run).run();
  });
}

std::vector<RunInfo> Archive::runs() {
  auto statement = db_->prepare(std::string(run_columns) + "ORDER BY id");
  std::vector<RunInfo> runs;
  while (statement.step()) runs.push_back(run_of(statement));
  return runs;
}

std::optional<RunInfo> Archive::last_run() {
  auto statement = db_->prepare(std::string(run_columns) + "ORDER BY id DESC LIMIT 1");
  if (!statement.step()) return std::nullopt;
  return run_of(statement);
}

// For a full walk both CASE expressions yield NULL, so it has no stopping point; so does an update
// over an empty archive. The newest time skips rows without time_low, since their time_us is only
// the moment of reading and could lie past anything in the feed. With (time_us, time_low) of (400,
// 300), (NULL, 500) and (900, NULL), the stop time is 500.
WalkInfo Archive::start_walk(WalkKind kind, std::int64_t run) {
  std::int64_t id = 0;
  archive_write([&] {
    sqlite::Transaction transaction(*db_);
    // An update stops at what the archive holds now: its top item and its newest time.
    db_->prepare(
           "INSERT INTO walks (kind, state, started_run, stop_message, stop_time_us) VALUES "
           "(?1, 'open', ?2, "
           " CASE WHEN ?1 = 'update' THEN (SELECT id FROM messages ORDER BY rank LIMIT 1) END, "
           " CASE WHEN ?1 = 'update' THEN (SELECT max(coalesce(time_us, time_low)) FROM messages "
           "  WHERE time_low IS NOT NULL) END)")
        .bind(1, kind_text(kind))
        .bind(2, run)
        .run();
    id = db_->last_insert_id();
    transaction.commit();
  });
  // Read back rather than built here, so that columns the insert left out carry the values the
  // table gave them. The row was just committed, which is why the result is dereferenced
  // unchecked.
  return *walk(id);
}

std::vector<WalkInfo> Archive::walks() { return walks_where(*db_, "ORDER BY id"); }

std::vector<WalkInfo> Archive::open_walks() {
  return walks_where(*db_, "WHERE state = 'open' ORDER BY id");
}

std::optional<WalkInfo> Archive::walk(std::int64_t id) {
  auto statement = db_->prepare(std::string(walk_columns) + "WHERE id = ?1");
  statement.bind(1, id);
  if (!statement.step()) return std::nullopt;
  return walk_of(statement);
}

// SELECT EXISTS yields one row even when the table is empty, so the result of step needs no check.
bool Archive::has_complete_walk() {
  auto statement = db_->prepare("SELECT EXISTS (SELECT 1 FROM walks WHERE state = 'complete')");
  statement.step();
  return statement.int64(0) != 0;
}

void Archive::finish_walk(std::int64_t walk, std::int64_t run, WalkState state) {
  archive_write([&] {
    db_->prepare("UPDATE walks SET state = ?2, ended_run = ?3 WHERE id = ?1")
        .bind(1, walk)
        .bind(2, state_text(state))
        .bind(3, run)
        .run();
  });
}

void Archive::set_feed_size(std::int64_t walk, std::int64_t count) {
  archive_write([&] {
    db_->prepare("UPDATE walks SET feed_size = ?2 WHERE id = ?1")
        .bind(1, walk)
        .bind(2, count)
        .run();
  });
}

std::int64_t Archive::message_count() {
  auto statement = db_->prepare("SELECT count(*) FROM messages");
  statement.step();
  return statement.int64(0);
}

// Appends without clearing, so a second call on the same state would duplicate the messages. Rows
// of equal rank fall back to id order, which keeps the result repeatable.
void Archive::load_into(SessionState& state, const Endpoints& endpoints,
                        SearchableMessages* searchable) {
  auto row = db_->prepare(
      "SELECT author_uin, author_name, type, time_us, content, images, has_comment, "
      "comment_time_us, comment_content, id, time_low, time_high FROM messages "
      "ORDER BY rank, id");
  std::vector<MessagePtr> messages;
  std::vector<UserPtr> friends;
  messages.reserve(static_cast<std::size_t>(message_count()));
  while (row.step()) {
    auto message = std::make_shared<Message>();
    if (!row.is_null(0)) {
      message->user = std::make_shared<User>(row.text(0), row.text(1), endpoints);
      friends.push_back(message->user);
    }
    message->type = row.optional_text(2);
    message->time = optional_time(row, 3);
    // The span is kept only for a time its text gave; without one the time is the moment
    // the item was read.
    const auto earliest = optional_time(row, 10);
    const auto latest = optional_time(row, 11);
    if (message->time && earliest && latest) {
      message->time_grain = grain_of_span(*earliest, *latest);
    }
    message->content = row.optional_text(4);
    message->images = row.optional_text(5);
    if (row.int64(6) != 0) {
      // As the parser makes it: the comment's author is the item's author.
      message->comment = std::make_shared<Comment>(
          Comment{message->user, optional_time(row, 7), row.optional_text(8)});
    }
    // Has to come before the push_back, which moves the pointer away and leaves `message` null.
    if (searchable != nullptr) searchable->add(*message, row.int64(9));
    messages.push_back(std::move(message));
  }
  // Locked only once all rows are read, so database work does not hold up other users of the
  // state, and a read that throws leaves the state's lists unchanged.
  const std::lock_guard lock(state.mutex);
  state.all_messages.insert(state.all_messages.end(), std::make_move_iterator(messages.begin()),
                            std::make_move_iterator(messages.end()));
  state.friends.insert(state.friends.end(), std::make_move_iterator(friends.begin()),
                       std::make_move_iterator(friends.end()));
}

std::optional<PictureRecord> Archive::picture(const std::string& address) {
  auto row = db_->prepare(
      "SELECT address, file, state, attempts, fetched_at FROM pictures WHERE address = ?1");
  row.bind(1, address);
  if (!row.step()) return std::nullopt;
  return PictureRecord{row.text(0), row.text(1), row.text_view(2) == "saved",
                       static_cast<int>(row.int64(3)), required_time(row, 4)};
}

// The first call for an address stores attempts as 1, and each later one adds 1 while the newest
// file, state and time replace the old. Failed, failed, then saved leaves state "saved" with
// attempts 3.
void Archive::record_picture(const std::string& address, const std::string& file, bool saved,
                             const DateTime& now) {
  archive_write([&] {
    db_->prepare(
           "INSERT INTO pictures (address, file, state, attempts, fetched_at) "
           "VALUES (?1, ?2, ?3, 1, ?4) ON CONFLICT (address) DO UPDATE SET file = excluded.file, "
           "state = excluded.state, attempts = attempts + 1, fetched_at = excluded.fetched_at")
        .bind(1, address)
        .bind(2, file)
        .bind(3, saved ? "saved" : "failed")
        .bind(4, to_micros(now))
        .run();
  });
}

}  // namespace loomhaven
