// A thin, checked layer over SQLite's C API: one connection, prepared statements with
// bound parameters, transactions that roll back unless committed. Every failure becomes
// a SqliteError carrying SQLite's result code, so callers can tell a full disk or a
// damaged file from other failures.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace loomhaven::sqlite {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  // The primary result code (SQLITE_FULL, SQLITE_CORRUPT, ...).
  int code() const { return code_ & 0xff; }

 private:
  int code_;
};

class Statement;

class Database {
 public:
  // Opens with the given sqlite3_open_v2 flags; `vfs` empty means the default one.
  Database(const std::string& path, int flags, const std::string& vfs = {});
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs statements that take no parameters (schema, pragmas with constant values).
  void execute(std::string_view sql);
  Statement prepare(std::string_view sql);

  // Throws SqliteError for a result code that is not SQLITE_OK / ROW / DONE.
  void check(int code, std::string_view doing) const;

  std::int64_t last_insert_id() const;
  int changes() const;
  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

class Statement {
 public:
  Statement(const Database& db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters are numbered from 1. An absent optional binds NULL.
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, int value) { return bind(index, std::int64_t{value}); }
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
  Statement& bind(int index, const std::string& text) {
    return bind(index, std::string_view(text));
  }
  Statement& bind_blob(int index, std::string_view bytes);
  Statement& bind_null(int index);
  // Out of line: GCC's optimiser otherwise warns about the empty optional's value.
  Statement& bind(int index, const std::optional<std::int64_t>& value);
  Statement& bind(int index, const std::optional<std::string>& value);

  // One step: true while there is a row to read.
  bool step();
  // Steps to the end, for statements that return no rows.
  void run();
  // Ready to run again with new parameters.
  void reset();

  bool is_null(int column) const;
  std::int64_t int64(int column) const;
  double real(int column) const;
  std::string text(int column) const;
  std::string_view text_view(int column) const;  // valid until the next step or reset
  std::string blob(int column) const;
  std::optional<std::int64_t> optional_int64(int column) const;
  std::optional<std::string> optional_text(int column) const;

 private:
  const Database* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE on construction (the write lock is taken at once, so a transaction never
// fails half way for want of it); ROLLBACK on destruction unless commit() ran.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Database& db_;
  bool open_ = true;
};

}  // namespace loomhaven::sqlite
