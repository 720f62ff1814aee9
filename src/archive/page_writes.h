// The writes of a page whose items are matched and placed: every item's record, the page's
// answer, and the walk's checkpoint and the run's counts. All of it happens inside the
// page's transaction, so a page is kept whole or not at all.
#pragma once

#include <vector>

#include "archive/archive.h"
#include "archive/page_items.h"

namespace loomhaven::page_commit {

// Inserts each new item at its rank and refreshes the record of each held one (its author
// too), notes the page's answer and each item's place in it, and moves the walk's
// checkpoint and last item on; the walk and the run count one page and `new_items` more.
void write_page(sqlite::Database& db, const PageToCommit& page, const std::vector<PageItem>& items,
                int new_items);

}  // namespace loomhaven::page_commit
