// What the search bar of one of the owner's lists finds ("全部说说", "留言板"): the rows of
// the archive that match, newest first. The list's texts are read and folded once, in the
// background when its page opens, so that a text shorter than the index's trigrams is
// looked for in memory; until then SQLite looks for it. Safe from any thread.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "archive/archive_access.h"
#include "archive/held_lists.h"

namespace loomhaven {

class HeldListSearch {
 public:
  HeldListSearch(std::shared_ptr<ArchiveAccess> archive, sources::SourceKey source)
      : archive_(std::move(archive)), source_(source) {}

  // Every row of the list; nothing when there is no archive to read.
  std::vector<std::int64_t> all_rows();
  // The rows that match; nothing when there is no archive to read.
  std::vector<std::int64_t> find(const MessageFilter& filter);
  // Reads and folds the list's texts, once, holding the archive only while they are read;
  // returns the people of the list for the person filter.
  std::vector<HeldPerson> warm_up();

 private:
  std::shared_ptr<ArchiveAccess> archive_;
  sources::SourceKey source_;
  std::mutex warming_;
  std::mutex mutex_;
  std::shared_ptr<const HeldTexts> texts_;
};

}  // namespace loomhaven
