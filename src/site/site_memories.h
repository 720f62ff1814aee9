// The site's memories: the items of its input's history as memories count them (see
// memories/memory_items.h), each picture the file the input names, and where each item
// is shown among the site's pages (a post of the owner's list on its page there).
#pragma once

#include <string>

#include "memories/memory_items.h"
#include "site/site_input.h"
#include "site/site_plan.h"

namespace loomhaven::site {

// Points into `input`, which must outlive the result.
memories::MemoryItems site_memory_items(const SiteInput& input);

// The item's place in its list of the input's history (SiteInput::history_of).
const SiteMessage& message_of(const SiteInput& input, const memories::MemoryItem& item);

// "says/2019-03.html#m…": the item on its page, from the site folder.
std::string item_link(const SitePlan& plan, const memories::MemoryItem& item);

// "years/2019.html", from the site folder.
std::string year_page_path(int year);

// "2019-03-04 12:34", or "2019-03-04" for a time known to the day alone.
std::string memory_time_text(const memories::MemoryItem& item);

}  // namespace loomhaven::site
