/*
 * Tallies a matched page in one pass and, separately, decides from ranks and then times whether an
 * update may stop; both functions only read the items and touch no database.
 */
#include "archive/page_receipt.h"

#include <algorithm>

#include "archive/archive_time.h"

namespace loomhaven::page_commit {

PageReceipt receipt_for(const std::vector<PageItem>& items) {
  PageReceipt result;
  for (const PageItem& item : items) {
    if (item.match) {
      ++result.held_items;
    } else {
      ++result.new_items;
    }
    // An item with no time is counted but leaves the span alone.
    if (!item.feed->time) continue;
    const DateTime& at = item.feed->time->value;
    if (!result.newest || at > *result.newest) result.newest = at;
    if (!result.oldest || at < *result.oldest) result.oldest = at;
  }
  return result;
}

bool reached_stop(const std::vector<PageItem>& items, std::optional<std::int64_t> stop_rank,
                  const std::optional<DateTime>& stop_time) {
  if (!stop_rank) return false;
  // Ranks rise towards older items, so a rank at or past the stop means the old top was reached.
  const bool met = std::any_of(items.begin(), items.end(), [&](const PageItem& item) {
    return item.match && item.match->rank >= *stop_rank;
  });
  if (!met) return false;
  if (!stop_time) return true;
  // From the oldest item up. (Not std::views::reverse: clang 14 cannot build it over
  // libstdc++ 12, and the fuzz targets are built with clang.)
  for (auto it = items.rbegin(); it != items.rend(); ++it) {  // NOLINT(modernize-loop-convert)
    if (it->feed->time) {
      return archive_time::to_micros(it->feed->time->value) <= archive_time::to_micros(*stop_time);
    }
  }
  return true;
}

}  // namespace loomhaven::page_commit
