/*
 * Finds archives in account folders and reads their statistics; read_listing turns a failure into
 * text for one entry, while read_statistics lets it reach the caller.
 */
#include "archive/archive_listing.h"

#include <algorithm>

#include "archive/sqlite_db.h"
#include "files/output_dir.h"
#include "model/account_files.h"

namespace loomhaven {

std::vector<std::filesystem::path> find_archives(const std::filesystem::path& base) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // A failed type check on one entry does not end the scan: increment resets ec before the loop
  // tests it again. A failure to open or advance the directory does end it, keeping what was found
  // so far.
  for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!account_files::is_account_number(name) || !it->is_directory(ec)) continue;
    const std::filesystem::path file = Archive::file_in(it->path());
    if (std::filesystem::is_regular_file(file, ec)) files.push_back(file);
  }
  // Directory iteration has no specified order.
  std::sort(files.begin(), files.end());
  return files;
}

ArchiveListing read_listing(const std::filesystem::path& file, const Endpoints& endpoints) {
  ArchiveListing listing{file, file.parent_path().filename().string(), std::nullopt, {}};
  try {
    listing.statistics = read_statistics(file, endpoints);
  } catch (const std::exception& e) {
    listing.error = e.what();
  }
  return listing;
}

// Opening stays outside the try, so its ArchiveError keeps its own fault, such as outdated or
// empty. Only SQLite errors raised while gathering the statistics become damaged.
ArchiveStatistics read_statistics(const std::filesystem::path& file, const Endpoints& endpoints) {
  Archive archive = Archive::for_reading(file);
  try {
    return archive_statistics(archive, endpoints);
  } catch (const sqlite::SqliteError& e) {
    throw ArchiveError(ArchiveFault::damaged,
                       "存档已损坏，未做任何改动: " + file.string() + "（" + e.what() + "）");
  }
}

}  // namespace loomhaven
