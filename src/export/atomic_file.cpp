#include "export/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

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

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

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
    // 0666 lets the umask decide, as for any file the program makes.
    const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return;
    }
    if (errno != EEXIST || attempt > 100) {
      // The folder is what failed; name the target, which is what the user asked for.
      throw FileError(errno, target_);
    }
  }
}

PendingFile::~PendingFile() {
  if (!committed_) ::unlink(temp_.c_str());
}

void PendingFile::commit(Durability durability) {
  if (durability == Durability::synced) {
    Descriptor file(::open(temp_.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0 || ::fsync(file.get()) != 0) throw FileError(errno, target_);
  }
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) throw FileError(errno, target_);
  committed_ = true;
  if (durability == Durability::synced) sync_folder(target_.parent_path());
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target) : pending_(std::move(target)) {
  fd_ = ::open(pending_.temp_path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd_ < 0) throw FileError(errno, pending_.target());
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void AtomicFileWriter::write(std::string_view text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd_, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw FileError(errno, pending_.target());
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

void AtomicFileWriter::commit(Durability durability) {
  // Closing can report a failed delayed write; the file must not replace the target then.
  const int result = ::close(fd_);
  fd_ = -1;
  if (result != 0) throw FileError(errno, pending_.target());
  pending_.commit(durability);
}

void write_file_atomically(const std::filesystem::path& path, std::string_view content,
                           Durability durability) {
  AtomicFileWriter file(path);
  file.write(content);
  file.commit(durability);
}

}  // namespace loomhaven
