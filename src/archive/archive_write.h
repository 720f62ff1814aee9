// Writes outside a page commit: a failure reads as the archive's own error, disk full told
// apart, after SQLite rolled the statement (or the caller's transaction) back.
#pragma once

#include <string>

#include "archive/archive_error.h"
#include "archive/sqlite_db.h"

namespace loomhaven {

template <typename Work>
void archive_write(Work work) {
  try {
    work();
  } catch (const sqlite::SqliteError& e) {
    if (e.code() == SQLITE_FULL) {
      throw ArchiveError(ArchiveFault::disk_full,
                         std::string("磁盘空间不足，存档未写入: ") + e.what());
    }
    throw ArchiveError(ArchiveFault::write_failed, std::string("存档写入失败: ") + e.what());
  }
}

}  // namespace loomhaven
