// Files of the raw folder reached through descriptors: a descriptor closed with its scope,
// and opening that never follows a link in the last part of a name and takes nothing but
// a regular file.
#pragma once

#include <filesystem>
#include <utility>

namespace loomhaven::raw {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor();

  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Opens a regular file; -1 with errno set otherwise (ELOOP for a link, EINVAL for anything
// other than a regular file).
int open_plain_file(const std::filesystem::path& file, int flags);

// The same for `name` inside the folder `dir_fd`.
int open_plain_file_at(int dir_fd, const char* name, int flags);

}  // namespace loomhaven::raw
