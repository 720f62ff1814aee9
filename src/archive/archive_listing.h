// The archives found under the base folder, for the window's start page before any
// login: every account folder (named by its account number) that holds an archive, with
// what the archive holds, or why it cannot be opened. Reading an archive that cannot be
// opened leaves it untouched.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_statistics.h"
#include "model/endpoints.h"

namespace loomhaven {

struct ArchiveListing {
  std::filesystem::path file;
  // The account folder's name.
  std::string uin;
  // Absent when the archive could not be opened; `error` then says why.
  std::optional<ArchiveStatistics> statistics;
  std::string error;
};

// The archive files under `base`, by account number.
std::vector<std::filesystem::path> find_archives(const std::filesystem::path& base);

// What one archive holds. Never throws.
ArchiveListing read_listing(const std::filesystem::path& file, const Endpoints& endpoints);

// What one archive holds, opened only to read (the status, the start page): ArchiveError
// with the user's words for a file that cannot be read, also one whose tables turn out
// not to be what the format says once it is read.
ArchiveStatistics read_statistics(const std::filesystem::path& file, const Endpoints& endpoints);

}  // namespace loomhaven
