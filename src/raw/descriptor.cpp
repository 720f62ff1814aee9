#include "raw/descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace loomhaven::raw {

namespace {

int checked_plain(int fd) {
  if (fd < 0) return fd;
  struct stat info {};
  int error = 0;
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    error = EINVAL;
  }
  if (error != 0) {
    ::close(fd);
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

}  // namespace loomhaven::raw
