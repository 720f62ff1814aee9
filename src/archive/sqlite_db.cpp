/*
 * Wraps a SQLite connection, its prepared statements and its transactions in owning objects, and
 * turns failed calls into SqliteError. A Database prepares Statements, which keep a pointer to it
 * for error reports and must be gone before it is. A Statement is bound, stepped and read row by
 * row, then reset before it is bound for another run. A Transaction brackets such work on the same
 * connection and rolls it back unless commit() succeeded.
 */
#include "archive/sqlite_db.h"

#include <limits>

namespace loomhaven::sqlite {

namespace {

// SQLite takes the length of the SQL as an int, so a larger size is refused before the cast could
// cut it short.
int checked_size(std::size_t size) {
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw SqliteError(SQLITE_TOOBIG, "数据过大");
  }
  return static_cast<int>(size);
}

}  // namespace

Database::Database(const std::string& path, int flags, const std::string& vfs) {
  // A link in place of the file is never followed: the archive may come from elsewhere.
  const int code =
      sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                      vfs.empty() ? nullptr : vfs.c_str());
  // A failed open usually still yields a handle that holds the message and must be closed. Both
  // are read before the close, and the close happens here because a constructor that throws gets
  // no destructor call.
  if (code != SQLITE_OK) {
    const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    const int extended = db_ != nullptr ? sqlite3_extended_errcode(db_) : code;
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError(extended, message);
  }
  // From here on calls return extended codes; SqliteError::code() masks them back to the primary
  // one, so SQLITE_IOERR_READ (266) is reported as 10, SQLITE_IOERR.
  sqlite3_extended_result_codes(db_, 1);
  // No statement may corrupt the file on purpose (writable_schema, direct page writes).
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

Database::~Database() { sqlite3_close(db_); }

void Database::check(int code, std::string_view doing) const {
  if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return;
  throw SqliteError(code, std::string(doing) + ": " + sqlite3_errmsg(db_));
}

void Database::execute(std::string_view sql) {
  char* error = nullptr;
  // sqlite3_exec wants a terminated string, which a view does not promise, hence the copy.
  const std::string text(sql);
  const int code = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
  if (code != SQLITE_OK) {
    // The message belongs to SQLite's allocator, so it is copied before sqlite3_free, and freed
    // before the throw.
    const std::string message = error != nullptr ? error : sqlite3_errstr(code);
    sqlite3_free(error);
    throw SqliteError(sqlite3_extended_errcode(db_), message);
  }
}

Statement Database::prepare(std::string_view sql) { return {*this, sql}; }

std::int64_t Database::last_insert_id() const { return sqlite3_last_insert_rowid(db_); }

int Database::changes() const { return sqlite3_changes(db_); }

Statement::Statement(const Database& db, std::string_view sql) : db_(&db) {
  // The tail pointer is null, so text after the first statement is ignored without an error;
  // scripts of several statements go through execute(). On failure SQLite leaves stmt_ null, so
  // nothing is left to finalize.
  db.check(sqlite3_prepare_v3(db.handle(), sql.data(), checked_size(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr),
           "准备语句");
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
  // The moved-from object keeps a null statement, which sqlite3_finalize accepts, so the statement
  // is finalized once.
  other.stmt_ = nullptr;
}

Statement& Statement::bind(int index, std::int64_t value) {
  db_->check(sqlite3_bind_int64(stmt_, index, value), "绑定参数");
  return *this;
}

Statement& Statement::bind(int index, double value) {
  db_->check(sqlite3_bind_double(stmt_, index, value), "绑定参数");
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's buffer may go
  // away before step(). A view whose data pointer is null binds NULL, not an empty string.
  db_->check(
      sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
      "绑定参数");
  return *this;
}

Statement& Statement::bind(int index, const std::optional<std::int64_t>& value) {
  return value ? bind(index, *value) : bind_null(index);
}

Statement& Statement::bind(int index, const std::optional<std::string>& value) {
  return value ? bind(index, std::string_view(*value)) : bind_null(index);
}

Statement& Statement::bind_blob(int index, std::string_view bytes) {
  db_->check(sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT),
             "绑定参数");
  return *this;
}

Statement& Statement::bind_null(int index) {
  db_->check(sqlite3_bind_null(stmt_, index), "绑定参数");
  return *this;
}

bool Statement::step() {
  const int code = sqlite3_step(stmt_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  // The statement must be reset before its connection can report the next error cleanly.
  const std::string message = sqlite3_errmsg(db_->handle());
  // Message and code are both read before the reset, which is itself a call on the connection and
  // may replace them.
  const int extended = sqlite3_extended_errcode(db_->handle());
  sqlite3_reset(stmt_);
  throw SqliteError(extended, message);
}

void Statement::run() {
  // Rows, if there are any, are skipped. When step() throws, the final reset() is not reached, so
  // the bindings stay in place.
  while (step()) {
  }
  reset();
}

void Statement::reset() {
  sqlite3_reset(stmt_);
  // sqlite3_reset alone keeps old parameters; clearing them makes a parameter that is not bound
  // again NULL instead of the last run's value.
  sqlite3_clear_bindings(stmt_);
}

bool Statement::is_null(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::int64_t Statement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string_view Statement::text_view(int column) const {
  // The text is fetched before its size because the fetch may convert the value to UTF-8, which
  // changes the byte count. NULL reads as an empty view; optional_text tells the two apart.
  const auto* data = sqlite3_column_text(stmt_, column);
  const int size = sqlite3_column_bytes(stmt_, column);
  if (data == nullptr) return {};
  return {reinterpret_cast<const char*>(data), static_cast<std::size_t>(size)};
}

std::string Statement::text(int column) const { return std::string(text_view(column)); }

std::string Statement::blob(int column) const {
  const void* data = sqlite3_column_blob(stmt_, column);
  const int size = sqlite3_column_bytes(stmt_, column);
  if (data == nullptr) return {};
  return {static_cast<const char*>(data), static_cast<std::size_t>(size)};
}

std::optional<std::int64_t> Statement::optional_int64(int column) const {
  if (is_null(column)) return std::nullopt;
  return int64(column);
}

std::optional<std::string> Statement::optional_text(int column) const {
  if (is_null(column)) return std::nullopt;
  return text(column);
}

// If BEGIN fails the constructor throws and the destructor never runs, so no ROLLBACK is sent for
// a transaction that did not start.
Transaction::Transaction(Database& db) : db_(db) { db_.execute("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  if (!open_) return;
  // A failed statement may already have ended the transaction; ROLLBACK then fails
  // harmlessly, and nothing of it was kept either way.
  sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
  db_.execute("COMMIT");
  // Cleared only after COMMIT succeeded: if it throws, for instance on a full disk, the destructor
  // still rolls back.
  open_ = false;
}

}  // namespace loomhaven::sqlite
