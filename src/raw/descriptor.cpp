/*
 * Opens files so that the checks on kind and ownership run on the descriptor already held, not on
 * the name, which could point elsewhere a moment later. The file openers differ in how the name is
 * resolved and in the ownership rule, and pass their result through checked_plain. A caller gets
 * either a usable descriptor, which it must close, or -1 with errno.
 */
#include "raw/descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "model/account_files.h"

namespace loomhaven::raw {

namespace {

enum class Owner { any, self_alone };

int checked_plain(int fd, Owner owner = Owner::any) {
  // A failed open passes through with its own errno, such as ELOOP from O_NOFOLLOW.
  if (fd < 0) return fd;
  struct stat info {};
  int error = 0;
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    error = EINVAL;
  } else if (owner == Owner::self_alone && info.st_nlink != 1) {
    error = EMLINK;
  } else if (owner == Owner::self_alone && info.st_uid != ::geteuid()) {
    error = EPERM;
  }
  if (error != 0) {
    ::close(fd);
    // close may overwrite errno, so the reason found above is set after it.
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

// O_NONBLOCK: a pipe planted under the name must not hold the open; it changes nothing
// for a regular file.
int open_plain_file(const std::filesystem::path& file, int flags) {
  return checked_plain(::open(file.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
}

int open_plain_file_at(int dir_fd, const char* name, int flags) {
  return checked_plain(::openat(dir_fd, name, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
}

int open_own_file_at(int dir_fd, const char* name, int flags) {
  return checked_plain(::openat(dir_fd, name, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC),
                       Owner::self_alone);
}

int open_raw_folder(const std::filesystem::path& account_folder) {
  const std::filesystem::path folder = account_folder / account_files::raw_answers;
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace loomhaven::raw
