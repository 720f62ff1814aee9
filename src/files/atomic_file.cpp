#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include "files/private_files.h"

namespace loomhaven {

namespace {

// Distinct names for temporary files of concurrent writers in one process, and a random
// part so that two processes writing into one folder do not meet either.
std::string temp_suffix() {
  static std::atomic<unsigned> counter{0};
  static const unsigned long long seed = [] {
    std::random_device device;
    return (static_cast<unsigned long long>(device()) << 32U) ^ device();
  }();
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, ".%llx-%d-%u.tmp", seed, static_cast<int>(getpid()),
                counter.fetch_add(1));
  return buffer;
}

// Makes the rename itself durable; a folder that cannot be opened or synced changes
// nothing about the file, which is already complete.
void sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string file_error_text(int error_number, const std::filesystem::path& path) {
  return std::generic_category().message(error_number) + ": " + path.string();
}

FileError::FileError(int error_number, const std::filesystem::path& path)
    : std::runtime_error(file_error_text(error_number, path)), error_number_(error_number) {}

PendingFile::PendingFile(std::filesystem::path target) : target_(std::move(target)) {
  const std::filesystem::path folder = target_.parent_path();
  const std::string hidden = "." + target_.filename().string();
  for (int attempt = 0;; ++attempt) {
    temp_ = folder / (hidden + temp_suffix());
    // The user's history is theirs alone: no other user may read an export or a picture.
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, private_file_mode);
    if (fd_ >= 0) return;
    if (errno != EEXIST || attempt > 100) {
      // The folder is what failed; name the target, which is what the user asked for.
      throw FileError(errno, target_);
    }
  }
}

PendingFile::~PendingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) ::unlink(temp_.c_str());
}

std::filesystem::path PendingFile::descriptor_path() const {
#ifdef __linux__
  std::filesystem::path own = "/proc/self/fd/" + std::to_string(fd_);
  std::error_code ec;
  if (std::filesystem::exists(own, ec)) return own;
#endif
  return temp_;
}

void PendingFile::commit(Durability durability) {
  // Closing can report a failed delayed write; the file must not replace the target then.
  const bool synced = durability == Durability::unsynced || ::fsync(fd_) == 0;
  const int sync_error = errno;
  const bool closed = ::close(fd_) == 0;
  const int close_error = errno;
  fd_ = -1;
  if (!synced) throw FileError(sync_error, target_);
  if (!closed) throw FileError(close_error, target_);
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) throw FileError(errno, target_);
  committed_ = true;
  if (durability == Durability::synced) sync_folder(target_.parent_path());
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target) : pending_(std::move(target)) {}

AtomicFileWriter::~AtomicFileWriter() = default;

void AtomicFileWriter::write(std::string_view text) {
  const int fd = pending_.descriptor();
  if (fd < 0) throw FileError(EBADF, pending_.target());
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw FileError(errno, pending_.target());
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

void AtomicFileWriter::commit(Durability durability) { pending_.commit(durability); }

void write_file_atomically(const std::filesystem::path& path, std::string_view content,
                           Durability durability) {
  AtomicFileWriter file(path);
  file.write(content);
  file.commit(durability);
}

}  // namespace loomhaven
