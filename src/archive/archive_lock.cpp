#include "archive/archive_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "archive/archive_error.h"

namespace loomhaven {

namespace {

std::mutex registry_mutex;
// By the lock file's absolute path; entries expire with the last connection.
std::map<std::string, std::weak_ptr<ArchiveLock>>& registry() {
  static std::map<std::string, std::weak_ptr<ArchiveLock>> locks;
  return locks;
}

}  // namespace

ArchiveLock::~ArchiveLock() {
  // Closing the descriptor releases the lock.
  ::close(fd_);
}

std::shared_ptr<ArchiveLock> ArchiveLock::acquire(const std::filesystem::path& lock_file) {
  const std::string key = std::filesystem::weakly_canonical(lock_file).string();
  const std::lock_guard guard(registry_mutex);
  auto& slot = registry()[key];
  if (auto held = slot.lock()) return held;

  const int fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    throw ArchiveError(ArchiveFault::cannot_open,
                       "无法创建存档锁文件 " + lock_file.string() + ": " + std::strerror(errno));
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      throw ArchiveError(ArchiveFault::in_use,
                         "存档正被另一个程序使用，请先关闭它: " + lock_file.parent_path().string());
    }
    throw ArchiveError(ArchiveFault::cannot_open,
                       "无法锁定存档 " + lock_file.string() + ": " + std::strerror(error));
  }
  // Released under the registry's mutex, so that a connection opened in this process
  // just as the last one closes never sees its own lock as another process's.
  std::shared_ptr<ArchiveLock> lock(new ArchiveLock(fd), [](ArchiveLock* released) {
    const std::lock_guard release_guard(registry_mutex);
    delete released;
  });
  slot = lock;
  return lock;
}

}  // namespace loomhaven
