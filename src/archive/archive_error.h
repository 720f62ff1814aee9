// Why the archive refused or failed, with a message for the user in Chinese.
#pragma once

#include <stdexcept>
#include <string>

namespace loomhaven {

enum class ArchiveFault {
  not_sqlite,    // the file is something else altogether
  foreign,       // a SQLite database, but not an archive of ours
  newer_schema,  // written by a newer build
  damaged,       // ours, but SQLite finds it corrupt
  outdated,      // ours, of an older format that a reader does not bring up to date
  empty,         // nothing in the file yet
  in_use,        // another process has it open
  cannot_open,   // the folder or file cannot be made or opened
  disk_full,     // a write ran out of room; the transaction was rolled back
  write_failed   // any other failure while writing; the transaction was rolled back
};

class ArchiveError : public std::runtime_error {
 public:
  ArchiveError(ArchiveFault fault, const std::string& message)
      : std::runtime_error(message), fault_(fault) {}
  ArchiveFault fault() const { return fault_; }

 private:
  ArchiveFault fault_;
};

}  // namespace loomhaven
