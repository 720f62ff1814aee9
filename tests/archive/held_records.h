// For the tests of the page commit's parts: the records an archive holds, in feed order,
// and an archive holding a first page to match, place and write pages against.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/sqlite_db.h"
#include "archive_fixtures.h"

namespace loomhaven::testing {

struct HeldRank {
  std::int64_t id = 0;
  std::int64_t rank = 0;
};

inline std::vector<HeldRank> held_records(Archive& archive) {
  std::vector<HeldRank> held;
  auto rows = archive.database().prepare("SELECT id, rank FROM messages ORDER BY rank");
  while (rows.step()) held.push_back({rows.int64(0), rows.int64(1)});
  return held;
}

inline ArchiveOptions with_rank_gap(std::int64_t gap) {
  ArchiveOptions options;
  options.rank_gap = gap;
  return options;
}

// An archive whose first walk kept the items 第0条 to 第{count - 1}条 on one page (and
// holds nothing for a count of 0).
struct HoldingFirstPage : ArchiveAt {
  explicit HoldingFirstPage(int count, ArchiveOptions options = {}) : ArchiveAt(options) {
    if (count > 0) commit(0, numbered_items(0, count));
    held = held_records(*archive);
  }

  sqlite::Database& db() { return archive->database(); }

  std::vector<HeldRank> held;
};

}  // namespace loomhaven::testing
