#include "raw/torn_tail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/atomic_file.h"
#include "raw/descriptor.h"
#include "raw/kept_answers.h"
#include "raw/record_walk.h"

namespace loomhaven {

std::uint64_t cut_torn_tail(const std::filesystem::path& account_folder, const std::string& name) {
  const auto path = kept_answers_file(account_folder, name);
  if (!path) throw FileError(EINVAL, account_folder / name);
  const raw::Descriptor folder(raw::open_raw_folder(account_folder));
  if (folder.get() < 0) throw FileError(errno, path->parent_path());
  const raw::Descriptor file(raw::open_own_file_at(folder.get(), name.c_str(), O_RDWR));
  const int fd = file.get();
  if (fd < 0) throw FileError(errno, *path);
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw FileError(errno, *path);
  const auto size = static_cast<std::uint64_t>(info.st_size);
  const std::uint64_t end = raw::walk_records(fd, size, [](auto, auto, const auto&) {});
  if (end < size) {
    // The cut is on the disk before anyone appends after it.
    if (::ftruncate(fd, static_cast<off_t>(end)) != 0 || ::fdatasync(fd) != 0) {
      throw FileError(errno, *path);
    }
  }
  return size - end;
}

}  // namespace loomhaven
