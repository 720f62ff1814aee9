// One process at a time on an archive: an exclusive lock on a file beside it, held while
// any connection of this process has the archive open. Connections of the same process
// share the lock, so a window's reader does not lock out its own harvest.
#pragma once

#include <filesystem>
#include <memory>

namespace loomhaven {

class ArchiveLock {
 public:
  ~ArchiveLock();
  ArchiveLock(const ArchiveLock&) = delete;
  ArchiveLock& operator=(const ArchiveLock&) = delete;

  // The lock for `lock_file` (created 0600 when missing). Another process holding it
  // throws ArchiveError with the "in use" message; nothing else is touched then.
  static std::shared_ptr<ArchiveLock> acquire(const std::filesystem::path& lock_file);

 private:
  explicit ArchiveLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace loomhaven
