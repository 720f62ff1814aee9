// What a committed page did, for the harvest: how many of its items were new and how many
// held, the times they span, and whether an update reached where it stops.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "archive/page_items.h"
#include "harvest/page_sink.h"
#include "model/date_time.h"

namespace loomhaven::page_commit {

// The counts and the newest and oldest times of the matched items; anchored, and not at
// the stop.
PageReceipt receipt_for(const std::vector<PageItem>& items);

// An update is done once it meets what the archive held when it began, with the page
// reaching back past the newest time held then (an old item moved to the top of the
// feed must not end it early). `stop_rank`: update_stop_rank, read after placing as the
// matches' ranks are; `stop_time`: the newest time held when the update began.
bool reached_stop(const std::vector<PageItem>& items, std::optional<std::int64_t> stop_rank,
                  const std::optional<DateTime>& stop_time);

}  // namespace loomhaven::page_commit
