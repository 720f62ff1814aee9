// Archive::commit_page: one page of the feed into the archive with the walk's checkpoint,
// in one transaction. The page's items are matched to the records the archive holds
// (page_matching.h), the new ones given ranks in the feed's order (rank_placing.h), and
// everything written (page_writes.h); a page that cannot be placed writes nothing.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "archive/archive.h"
#include "archive/held_ranks.h"
#include "archive/page_matching.h"
#include "archive/page_receipt.h"
#include "archive/page_writes.h"
#include "archive/rank_placing.h"
#include "archive/sqlite_db.h"

namespace loomhaven {

namespace {

PageReceipt commit(Archive& archive, const PageToCommit& page) {
  sqlite::Database& db = archive.database();
  const std::int64_t gap = std::max<std::int64_t>(archive.options().rank_gap, 1);
  const WalkInfo walk = *archive.walk(page.walk);

  sqlite::Transaction transaction(db);
  page_commit::MatchedPage matched =
      page_commit::match_page(db, *page.items, page_commit::start_rank(db, page, walk));
  page_commit::choose_anchors(matched, page_commit::update_stop_rank(db, walk));
  PageReceipt receipt = page_commit::receipt_for(matched.items);
  if (!page_commit::place_new_items(db, matched, page, walk, gap)) {
    receipt.anchored = false;
    return receipt;  // rolled back: nothing written
  }
  // Read after placing: a renumbering moves the stop as it moves the matches.
  receipt.reached_stop = page_commit::reached_stop(
      matched.items, page_commit::update_stop_rank(db, walk), walk.stop_time);
  page_commit::write_page(db, page, matched.items, receipt.new_items);
  transaction.commit();
  return receipt;
}

}  // namespace

PageReceipt Archive::commit_page(const PageToCommit& page) {
  if (page.items == nullptr) throw std::invalid_argument("commit_page: no items");
  if (!walk(page.walk)) throw std::invalid_argument("commit_page: no such walk");
  try {
    return commit(*this, page);
  } catch (const sqlite::SqliteError& e) {
    if (e.code() == SQLITE_FULL) {
      throw ArchiveError(ArchiveFault::disk_full,
                         "磁盘空间不足：本页未写入存档，已保存的内容不受影响");
    }
    throw ArchiveError(
        ArchiveFault::write_failed,
        std::string("存档写入失败：本页未写入，已保存的内容不受影响（") + e.what() + "）");
  }
}

}  // namespace loomhaven
