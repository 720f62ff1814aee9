// What an archive holds, in figures: for the command-line exporter's status, the start
// page without a login and the site. The lists are counted after post-processing, as the
// user sees them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "archive/archive.h"
#include "archive/list_completeness.h"
#include "harvest/source_sink.h"
#include "model/endpoints.h"
#include "model/result_lists.h"
#include "model/session_state.h"
#include "raw/kept_answers.h"

namespace loomhaven {

// A stretch of the feed that an interrupted walk has not covered yet.
struct OpenRange {
  WalkKind kind = WalkKind::full;
  // The walk goes on from this offset: to the end of the feed, or for an update until it
  // meets what the archive held when it began (the newest time then, `until`).
  std::int64_t from_offset = 0;
  std::optional<DateTime> until;
  DateTime started;
};

struct ArchiveStatistics {
  std::optional<AccountInfo> account;
  std::int64_t stored_items = 0;  // records held, before post-processing
  ListCounts lists;
  std::optional<DateTime> newest;
  std::optional<DateTime> oldest;
  std::optional<RunInfo> last_run;
  bool has_complete_walk = false;
  std::vector<OpenRange> open_ranges;
  std::vector<MonthCounts> months;  // oldest first; messages without a time are left out
  // The service's answers kept in the raw folder beside the archive.
  KeptAnswersSize kept_answers;
  // Each of the owner's lists beside the feed that was walked, with its title, against
  // the service's own count.
  std::vector<ListCompleteness> sources;
};

// The user's posts (说说) of one year, in all and month by month (January first).
struct YearPosts {
  int year = 0;
  std::size_t posts = 0;
  std::array<std::size_t, 12> months{};
  bool operator==(const YearPosts&) const = default;
};

// One entry per year from the first year with a post to the last, oldest first; a year
// between them without any post is there with nothing in it, so that a gap shows.
std::vector<YearPosts> posts_per_year(const std::vector<MonthCounts>& months);

// Reads the archive and post-processes a private copy of its messages.
ArchiveStatistics archive_statistics(Archive& archive, const Endpoints& endpoints);

}  // namespace loomhaven
