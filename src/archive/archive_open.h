// Opening an archive file safely: what a file must look like before SQLite is allowed to
// write to it, and the connection's settings once it is ours.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "archive/sqlite_db.h"

namespace loomhaven::archive_open {

// The account's folder made private as every writer makes it (make_private_folder):
// missing folders 0700, an existing one of ours tightened, another user's refused.
// Throws ArchiveError.
void make_account_folder(const std::filesystem::path& folder);

// Opens (or creates, 0600) the archive file and returns a connection in WAL mode with the
// schema up to date. Refuses with ArchiveError, before anything is written, a file that
// is not SQLite, a database that is not ours, one of a newer schema, or a damaged one.
std::unique_ptr<sqlite::Database> open_connection(const std::filesystem::path& file,
                                                  const std::string& vfs);

// A connection that only reads, for looking at what an archive holds (the start page, the
// status): it never creates, migrates or locks anything, and trusts nothing in the file's
// schema. Refuses what open_connection refuses, an empty file, and an archive of an older
// format (which the next opening for writing brings up to date).
std::unique_ptr<sqlite::Database> open_reading(const std::filesystem::path& file,
                                               const std::string& vfs);

}  // namespace loomhaven::archive_open
