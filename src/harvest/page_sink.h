// Where a harvest puts the pages it receives, and what it learns back about where to go on:
// the harvest driver writes through this, so that it stays testable without a database,
// and the archive implements it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "harvest/feed_parser.h"
#include "harvest/harvest_events.h"
#include "harvest/source_sink.h"
#include "model/date_time.h"
#include "model/session_state.h"
#include "service/answer_log.h"

namespace loomhaven {

// A walk down the feed: over all of it, or from the top until what was held before.
enum class WalkKind { full, update };

// One walk a harvest is to make, in the order given.
struct PlannedWalk {
  std::int64_t id = 0;
  WalkKind kind = WalkKind::full;
  // Where an earlier run stopped; a resumed walk reads again from the page before it, so
  // that items that moved meanwhile fall into no hole.
  std::int64_t checkpoint = 0;
  bool resumed = false;
  // What the probe found when the walk began (the largest offset with items), for the
  // progress of a walk resumed without the probe.
  std::optional<std::int64_t> feed_size{};
};

struct HarvestPlan {
  // Nothing held yet: the harvest probes the feed's size as a first harvest does.
  bool first = false;
  std::vector<PlannedWalk> walks;
  std::int64_t held_items = 0;
  // What the sink found amiss while it prepared the run and went past (an earlier run's
  // file that could not be checked), for the status line at WARNING.
  std::vector<std::string> warnings;
};

// What the plan does with what is held, as the progress view tells it.
HarvestMode harvest_mode(const HarvestPlan& plan);

struct HarvestStart {
  // A new walk over the whole feed, whatever is held.
  bool full = false;
  DateTime now;
  std::string uin;
  std::optional<std::string> nickname;
  // The same moment as `now` on the Unix clock: the run's kept answers are named by it.
  double unix_now = 0;
};

// Where a page was read and where its walk goes on from.
struct PagePlace {
  std::int64_t walk = 0;
  std::int64_t offset = 0;
  // The walk's checkpoint once the page is kept: the offset the next harvest resumes at.
  // A walk that lost a page keeps its checkpoint at that page for the rest of the run.
  std::int64_t next_offset = 0;
  // The page comes straight after the last page this walk kept in this run (perhaps past
  // a lost page): its first items follow the walk's last item.
  bool follows_last = false;
  // Where the answer the page came from was kept; none when answers are not kept.
  std::optional<KeptAnswer> answer{};
};

// What one page did to what is held.
struct PageReceipt {
  // False when the page shares nothing with what is held and could not be placed in the
  // feed's order: nothing was kept; the walk steps back a page.
  bool anchored = true;
  int new_items = 0;
  int held_items = 0;
  // An update has met what was held when it began and is past the newest time then.
  bool reached_stop = false;
  std::optional<DateTime> newest;
  std::optional<DateTime> oldest;
};

class PageSink {
 public:
  virtual ~PageSink() = default;
  virtual HarvestPlan begin(const HarvestStart& start) = 0;
  // Where this harvest keeps the feed's answers as they came, once begun; none: they are
  // not kept.
  virtual AnswerLog* answer_log() { return nullptr; }
  // Where this harvest keeps the owner's lists beside the feed, once begun; none: they are
  // not walked.
  virtual SourceSink* source_sink() { return nullptr; }
  // Keeps one page and the walk's checkpoint (the next offset) together, or neither.
  virtual PageReceipt put_page(const PagePlace& place, const std::vector<FeedItem>& items) = 0;
  // The probe's result for a walk, kept for the progress of a later resume.
  virtual void note_feed_size(std::int64_t walk, std::int64_t count) = 0;
  // A walk that reached its end; one that did not stays open for the next harvest.
  virtual void complete_walk(std::int64_t walk) = 0;
  // The harvest's outcome.
  virtual void end(HarvestOutcome outcome, const DateTime& now) = 0;
  // Every message held, in feed order, appended as a harvest of the same feed would.
  virtual void load_into(SessionState& state) = 0;
};

}  // namespace loomhaven
