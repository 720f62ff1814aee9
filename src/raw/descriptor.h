// Files of the raw folder reached through descriptors: a descriptor closed with its scope,
// the raw folder opened as itself (never through a link), and opening that never follows a
// link in the last part of a name and takes nothing but a regular file.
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

// The same, and only a file that is the user's own and has no other name (EMLINK for a
// hard link, EPERM for another user's file): what a writer may change in place. A hard
// link's other name may lie outside the account's folder, and a cut would reach it too.
int open_own_file_at(int dir_fd, const char* name, int flags);

// The account's raw folder (account_files::raw_answers) as a folder descriptor; -1 with
// errno set when it is missing or a link. The account's folder itself may be a link the
// person made.
int open_raw_folder(const std::filesystem::path& account_folder);

}  // namespace loomhaven::raw
