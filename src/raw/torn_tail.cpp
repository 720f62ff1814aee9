/*
 * Finds where the last complete record ends by walking the file from its start, then truncates
 * whatever lies beyond that point.
 */
#include "raw/torn_tail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "export/atomic_file.h"
#include "raw/descriptor.h"
#include "raw/record_walk.h"

namespace loomhaven {

std::uint64_t cut_torn_tail(const std::filesystem::path& warc_file) {
  const raw::Descriptor file(raw::open_plain_file(warc_file, O_RDWR));
  const int fd = file.get();
  if (fd < 0) throw FileError(errno, warc_file);
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw FileError(errno, warc_file);
  const auto size = static_cast<std::uint64_t>(info.st_size);
  // The visitor does nothing because only the returned end matters; it is 0 when no record is
  // complete, and the file is then cut to nothing.
  const std::uint64_t end = raw::walk_records(fd, size, [](auto, auto, const auto&) {});
  if (end < size) {
    // The cut is on the disk before anyone appends after it.
    if (::ftruncate(fd, static_cast<off_t>(end)) != 0 || ::fdatasync(fd) != 0) {
      throw FileError(errno, warc_file);
    }
  }
  return size - end;
}

}  // namespace loomhaven
