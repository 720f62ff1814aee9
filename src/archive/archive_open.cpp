#include "archive/archive_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "archive/archive_error.h"
#include "archive/archive_schema.h"
#include "archive/sql_functions.h"
#include "files/atomic_file.h"
#include "files/private_files.h"

namespace loomhaven::archive_open {

namespace {

constexpr std::string_view sqlite_magic{"SQLite format 3\0", 16};
// Where SQLite keeps PRAGMA application_id in the file's first page (big-endian).
constexpr std::size_t application_id_offset = 68;
constexpr std::size_t header_size = 100;
constexpr int busy_timeout_ms = 5000;

std::string quoted(const std::filesystem::path& file) { return file.string(); }

ArchiveError refusal(ArchiveFault fault, const std::filesystem::path& file,
                     const std::string& detail = {}) {
  std::string message;
  switch (fault) {
    case ArchiveFault::not_sqlite:
      message = "存档文件无法识别（不是 SQLite 数据库），未做任何改动: ";
      break;
    case ArchiveFault::foreign:
      message = "该文件不是本程序的存档，未做任何改动: ";
      break;
    case ArchiveFault::newer_schema:
      message = "存档由更新版本的程序写入" + detail + "，请使用新版本打开；存档未做任何改动: ";
      break;
    case ArchiveFault::damaged:
      message = "存档已损坏，未做任何改动: ";
      break;
    case ArchiveFault::outdated:
      message = "需要更新存档格式，打开一次即可: ";
      break;
    case ArchiveFault::empty:
      message = "存档为空，未做任何改动: ";
      break;
    default:
      message = "无法打开存档: ";
      break;
  }
  message += quoted(file);
  if (fault == ArchiveFault::damaged || fault == ArchiveFault::cannot_open) {
    if (!detail.empty()) message += "（" + detail + "）";
  }
  return {fault, message};
}

// What the first bytes of an existing file say, before SQLite may touch it: SQLite
// switches a file to WAL and rolls back a journal on open, which must never happen to a
// file that is not ours.
enum class FileKind { missing_or_empty, ours, not_sqlite, foreign, link };

FileKind inspect(const std::filesystem::path& file) {
  std::error_code ec;
  // The file itself, never what a link in its place points to.
  const auto status = std::filesystem::symlink_status(file, ec);
  if (std::filesystem::is_symlink(status)) return FileKind::link;
  if (!std::filesystem::exists(status)) return FileKind::missing_or_empty;
  if (!std::filesystem::is_regular_file(status)) return FileKind::not_sqlite;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) throw refusal(ArchiveFault::cannot_open, file, std::strerror(errno));
  std::array<char, header_size> header{};
  std::size_t got = 0;
  while (got < header.size()) {
    const ssize_t n = ::read(fd, header.data() + got, header.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got == 0) return FileKind::missing_or_empty;
  if (got < header.size() || std::string_view(header.data(), sqlite_magic.size()) != sqlite_magic) {
    return FileKind::not_sqlite;
  }
  std::uint32_t id = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    id = (id << 8) | static_cast<unsigned char>(header[application_id_offset + i]);
  }
  // A new archive gets its mark in the very first write, before WAL mode, so the main
  // file of every archive of ours carries it.
  return id == static_cast<std::uint32_t>(archive_schema::application_id) ? FileKind::ours
                                                                          : FileKind::foreign;
}

void create_private_file(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw refusal(ArchiveFault::cannot_open, file, std::strerror(errno));
  ::close(fd);
}

std::int64_t single_number(sqlite::Database& db, std::string_view sql) {
  auto statement = db.prepare(sql);
  statement.step();
  return statement.int64(0);
}

// What inspect found that no opening accepts.
void refuse_kind(FileKind kind, const std::filesystem::path& file) {
  if (kind == FileKind::not_sqlite) throw refusal(ArchiveFault::not_sqlite, file);
  if (kind == FileKind::foreign) throw refusal(ArchiveFault::foreign, file);
  if (kind == FileKind::link) {
    throw ArchiveError(ArchiveFault::cannot_open,
                       "存档文件是一个链接，不会跟随，未做任何改动: " + file.string());
  }
}

bool is_damage(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

// The format version an existing archive says it has; a number no build ever wrote (a
// negative one) is damage, one past ours a newer build's.
std::int64_t checked_version(sqlite::Database& db, const std::filesystem::path& file) {
  const auto version = single_number(db, "PRAGMA user_version");
  if (version < 0) {
    throw refusal(ArchiveFault::damaged, file, "格式版本 " + std::to_string(version));
  }
  if (version > archive_schema::current_version()) {
    throw refusal(ArchiveFault::newer_schema, file,
                  "（格式版本 " + std::to_string(version) + "，本程序支持到 " +
                      std::to_string(archive_schema::current_version()) + "）");
  }
  return version;
}

void check_integrity(sqlite::Database& db, const std::filesystem::path& file) {
  auto check = db.prepare("PRAGMA quick_check(1)");
  check.step();
  if (check.text_view(0) != "ok") throw refusal(ArchiveFault::damaged, file, check.text(0));
}

// SQLite's failures while opening, in the user's words.
[[noreturn]] void refuse_for(const sqlite::SqliteError& e, const std::filesystem::path& file) {
  if (is_damage(e.code())) throw refusal(ArchiveFault::damaged, file, e.what());
  if (e.code() == SQLITE_FULL) {
    throw ArchiveError(ArchiveFault::disk_full, "磁盘空间不足，无法打开存档: " + file.string());
  }
  throw refusal(ArchiveFault::cannot_open, file, e.what());
}

}  // namespace

void make_account_folder(const std::filesystem::path& folder) {
  try {
    make_private_folder(folder);
  } catch (const ForeignFolderError& e) {
    throw ArchiveError(ArchiveFault::cannot_open, e.what());
  } catch (const FileError& e) {
    throw ArchiveError(ArchiveFault::cannot_open, std::string("无法创建文件夹 ") + e.what());
  }
}

std::unique_ptr<sqlite::Database> open_connection(const std::filesystem::path& file,
                                                  const std::string& vfs) {
  const FileKind kind = inspect(file);
  refuse_kind(kind, file);
  const bool fresh = kind == FileKind::missing_or_empty;
  if (fresh) create_private_file(file);

  std::unique_ptr<sqlite::Database> db;
  try {
    db = std::make_unique<sqlite::Database>(file.string(), SQLITE_OPEN_READWRITE, vfs);
    db->execute("PRAGMA busy_timeout = " + std::to_string(busy_timeout_ms));
    if (!fresh) {
      checked_version(*db, file);
      check_integrity(*db, file);
    } else {
      // The mark goes into the main file at once (rollback mode), before WAL mode keeps
      // later writes in a side file for a while.
      db->execute("PRAGMA application_id = " + std::to_string(archive_schema::application_id));
    }
    db->execute("PRAGMA journal_mode = WAL");
    // Every committed page is on disk before the next request: a power cut loses nothing
    // that was committed.
    db->execute("PRAGMA synchronous = FULL");
    db->execute("PRAGMA foreign_keys = ON");
    // The schema's triggers call it, so every connection that writes needs it.
    sql_functions::register_all(*db);
    archive_schema::migrate(*db);
  } catch (const sqlite::SqliteError& e) {
    refuse_for(e, file);
  }
  return db;
}

std::unique_ptr<sqlite::Database> open_reading(const std::filesystem::path& file,
                                               const std::string& vfs) {
  try {
    check_own_folder(file.parent_path());
  } catch (const ForeignFolderError& e) {
    throw ArchiveError(ArchiveFault::cannot_open, e.what());
  } catch (const FileError& e) {
    throw refusal(ArchiveFault::cannot_open, file, e.what());
  }
  const FileKind kind = inspect(file);
  refuse_kind(kind, file);
  if (kind == FileKind::missing_or_empty) throw refusal(ArchiveFault::empty, file);
  std::unique_ptr<sqlite::Database> db;
  try {
    db = std::make_unique<sqlite::Database>(file.string(), SQLITE_OPEN_READONLY, vfs);
    // Nothing the file's schema names (a view, a trigger, a default) runs a function.
    db->execute("PRAGMA trusted_schema = OFF");
    db->execute("PRAGMA busy_timeout = " + std::to_string(busy_timeout_ms));
    if (checked_version(*db, file) < archive_schema::current_version()) {
      throw refusal(ArchiveFault::outdated, file);
    }
    check_integrity(*db, file);
    sql_functions::register_all(*db);
  } catch (const sqlite::SqliteError& e) {
    refuse_for(e, file);
  }
  return db;
}

}  // namespace loomhaven::archive_open
