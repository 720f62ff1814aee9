#include "archive/held_source_lists.h"

#include <exception>

#include "archive/source_store.h"

namespace loomhaven {

sources::SourceLists held_source_lists(Archive& archive) {
  try {
    return SourceStore(archive, 0).walked_lists();
  } catch (const std::exception&) {
    // A damaged table or a failing disk: the feed's exports go on without these lists.
    return {};
  }
}

sources::SourceLists held_source_lists_in(const std::filesystem::path& account_folder) {
  if (account_folder.empty()) return {};
  const std::filesystem::path file = Archive::file_in(account_folder);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return {};
  try {
    Archive archive = Archive::for_reading(file);
    return held_source_lists(archive);
  } catch (const std::exception&) {
    // An earlier version's archive is not brought up to date by a reader: it has none.
    return {};
  }
}

}  // namespace loomhaven
