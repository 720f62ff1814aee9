// data/memories.js: every item known to the day, under its month and day ("02-29"), for
// the index's 那年今日, which the site's script works out in the browser from the day it is
// opened on. Each item carries its year, list, time, a short text, its picture when on
// disk and its link; nothing else of the site's data, so that the index stays light.
#pragma once

#include <string>
#include <string_view>

#include "memories/memory_items.h"
#include "site/local_files.h"
#include "site/site_input.h"
#include "site/site_plan.h"

namespace loomhaven::site {

inline constexpr std::string_view memories_global = "LOOMHAVEN_MEMORIES";
// Characters of an item's text that the card shows; its page shows the rest.
inline constexpr std::size_t memory_text_length = 140;

std::string memory_data(const memories::MemoryItems& items, const SitePlan& plan,
                        LocalFiles& files);

}  // namespace loomhaven::site
