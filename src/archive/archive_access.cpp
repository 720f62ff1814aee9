/*
 * Opens the folder's archive read-only on first use and lends it to one caller at a time.
 */
#include "archive/archive_access.h"

#include "archive/archive_error.h"

namespace loomhaven {

void FolderArchiveAccess::use(const std::function<void(Archive&)>& use) {
  // Held while the callback runs, so a callback must not call use or read on the same object: the
  // mutex is not recursive.
  const std::lock_guard lock(mutex_);
  if (!archive_) {
    if (folder_.empty()) throw ArchiveError(ArchiveFault::cannot_open, "没有存档");
    ArchiveOptions options;
    options.read_only = true;
    // If opening throws, archive_ stays null and the next call tries again.
    archive_ = std::make_unique<Archive>(Archive::file_in(folder_), options);
  }
  use(*archive_);
}

}  // namespace loomhaven
