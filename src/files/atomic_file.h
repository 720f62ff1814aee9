// Replacing a file only once its new content is complete: every export and saved picture
// is written to a temporary file beside its target and renamed over it at the end, so a
// failure (a full disk, a lost folder) never leaves a half-written file in its place.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace loomhaven {

// Whether a replaced file must be on the disk before the call returns. Files that can be
// made again from what is kept elsewhere (the pages of the offline site) skip the flush,
// which costs milliseconds per file.
enum class Durability { synced, unsynced };

// A failure of the file system. what() is the text shown to the user: the system's
// reason, then the path ("No such file or directory: /a/b.json").
class FileError : public std::runtime_error {
 public:
  FileError(int error_number, const std::filesystem::path& path);
  int error_number() const { return error_number_; }

 private:
  int error_number_;
};

std::string file_error_text(int error_number, const std::filesystem::path& path);

// A temporary file reserved beside `target`, readable and writable by its owner alone.
// Whatever is written through its descriptor becomes the target only on commit(); a
// PendingFile destroyed without commit removes it. The file is created exclusively and
// only ever reached through the descriptor that created it, never opened again by its
// name, which another process could have replaced meanwhile.
class PendingFile {
 public:
  // Creates the empty temporary file; throws FileError when the folder does not take it.
  explicit PendingFile(std::filesystem::path target);
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile();

  const std::filesystem::path& temp_path() const { return temp_; }
  const std::filesystem::path& target() const { return target_; }
  int descriptor() const { return fd_; }
  // For a library that insists on opening a file by name: a name that leads to this very
  // file through its descriptor ("/proc/self/fd/N"), whatever its own name leads to by
  // then. The temporary name where the system has no such names.
  std::filesystem::path descriptor_path() const;

  // Flushes the temporary file to disk (unless unsynced) and renames it over the target.
  // Throws FileError; the temporary file is removed then, and the old target stays.
  void commit(Durability durability = Durability::synced);

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
  bool committed_ = false;
};

// A file written piece by piece into a PendingFile: nothing replaces the target until
// commit(), and a writer destroyed without commit leaves the target as it was.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::filesystem::path target);  // throws FileError
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter();

  void write(std::string_view text);                        // throws FileError
  void commit(Durability durability = Durability::synced);  // throws FileError

 private:
  PendingFile pending_;
};

// Writes `content` to `path` whole or not at all. Throws FileError.
void write_file_atomically(const std::filesystem::path& path, std::string_view content,
                           Durability durability = Durability::synced);

}  // namespace loomhaven
