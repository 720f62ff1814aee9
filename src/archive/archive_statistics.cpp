/*
 * Gathers an archive's figures in two steps: some are asked of the archive directly, the rest are
 * counted on a private SessionState filled from it and post-processed. The month counts that come
 * out of the second step are what posts_per_year takes to build its gapless yearly table. Nothing
 * is written into a state the caller can see.
 */
#include "archive/archive_statistics.h"

#include <algorithm>
#include <map>
#include <utility>

#include "archive/list_completeness.h"
#include "archive/source_store.h"
#include "harvest/post_processing.h"

namespace loomhaven {

namespace {

// Post-processing reports only on the status line; figures need no status line.
class SilentStatus final : public StatusSink {
 protected:
  void report(std::string_view, std::string_view) override {}
};

std::vector<OpenRange> open_ranges(Archive& archive) {
  std::vector<OpenRange> ranges;
  const std::vector<RunInfo> runs = archive.runs();
  for (const WalkInfo& walk : archive.open_walks()) {
    OpenRange range{walk.kind, walk.next_offset, walk.stop_time, {}};
    const auto run = std::find_if(runs.begin(), runs.end(),
                                  [&walk](const RunInfo& r) { return r.id == walk.started_run; });
    // A walk whose run is not among the runs is still listed, with `started` left at its default.
    if (run != runs.end()) range.started = run->started;
    ranges.push_back(range);
  }
  return ranges;
}

}  // namespace

std::vector<YearPosts> posts_per_year(const std::vector<MonthCounts>& months) {
  std::map<int, YearPosts> years;
  for (const MonthCounts& month : months) {
    const std::size_t posts = month.of(own_posts());
    // Months without own posts must not widen the span of years built below, and a month outside 1
    // to 12 would index past the twelve-element array.
    if (posts == 0 || month.month < 1 || month.month > 12) continue;
    YearPosts& year = years[month.year];
    year.year = month.year;
    year.posts += posts;
    year.months[static_cast<std::size_t>(month.month - 1)] += posts;
  }
  std::vector<YearPosts> ordered;
  if (years.empty()) return ordered;
  // The map is ordered, so its ends give the span: posts in 2012 and 2015 alone yield four
  // entries, 2013 and 2014 with zeros.
  for (int year = years.begin()->first; year <= years.rbegin()->first; ++year) {
    const auto found = years.find(year);
    ordered.push_back(found != years.end() ? found->second : YearPosts{year, 0, {}});
  }
  return ordered;
}

ArchiveStatistics archive_statistics(Archive& archive, const Endpoints& endpoints) {
  ArchiveStatistics stats;
  stats.account = archive.account();
  stats.stored_items = archive.message_count();
  stats.last_run = archive.last_run();
  stats.has_complete_walk = archive.has_complete_walk();
  stats.open_ranges = open_ranges(archive);
  stats.kept_answers = kept_answers_size(archive.path().parent_path());
  stats.sources = list_completeness(archive);

  SessionState state;
  if (stats.account) {
    state.set_login_user(std::make_shared<User>(
        stats.account->uin, stats.account->nickname.value_or(std::string{}), endpoints));
  }
  archive.load_into(state, endpoints);
  SilentStatus silent;
  // Without an account there is no owner to sort by; the figures stay those of the
  // records as held.
  if (stats.account) clean_content(state, silent);
  const StateSnapshot lists = state.snapshot();
  stats.lists = count_lists(lists);
  stats.months = count_months(lists);
  for (const MessagePtr& message : lists.all_messages) {
    // The newest and oldest times come only from messages with both a time and some text; if there
    // are none, both stay absent.
    if (!message->time || !message->content || message->content->empty()) continue;
    if (!stats.newest || *message->time > *stats.newest) stats.newest = message->time;
    if (!stats.oldest || *message->time < *stats.oldest) stats.oldest = message->time;
  }
  return stats;
}

}  // namespace loomhaven
