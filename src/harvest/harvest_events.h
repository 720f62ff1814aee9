// What a harvest tells whoever follows it (the login page's progress view, the command-line
// exporter's progress line, a store of harvested pages): typed events instead of texts to
// be read back. Every event has an empty default, so that a follower overrides only what
// it needs and a new kind of event breaks none of them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "service/paced_wait.h"

namespace loomhaven {

// The size of the feed, once the probe has found it; told again at the start of each walk
// down the feed that a harvest makes.
struct HarvestTotal {
  // The probe's result: the largest offset that still had items (-1 for an empty feed).
  long long count = -1;
  // The pages of 100 the harvest asks for: count / 100 + 1.
  long long pages = 1;
  // False when no probe ran this time: count and pages are what the archive expects (a
  // walk resumed from its checkpoint, an update of what is new), and may be passed.
  bool probed = true;
  // The page this walk begins at: a resumed walk goes on from its checkpoint.
  long long first_page = 0;
};

// What a harvest does with what the account's archive already holds.
enum class HarvestMode {
  first,   // nothing held: the probe, then every page
  resume,  // an earlier harvest stopped part way: on from its checkpoint
  update,  // the whole feed was held once: what is new on top, then what was left open
  full,    // a new walk over the whole feed, whatever is held
};

struct HarvestBegin {
  HarvestMode mode = HarvestMode::first;
  // Messages the archive held when the harvest began.
  long long held_items = 0;
};

// The progress view's words for a resume ("继续上次的获取：已有 N 条") or an update ("更新：
// 已有 N 条，获取新内容"); nothing for a walk over the whole feed, which shows the flow of a
// first harvest.
std::string harvest_begin_text(const HarvestBegin& begin);

struct HarvestPage {
  long long index = 0;  // from 0
  long long pages = 1;
  // Feed items this page added.
  std::size_t items = 0;
  // The progress bar's value after this page, from 0 to 1.
  double fraction = 0.0;
};

enum class HarvestOutcome {
  complete,        // every page came
  pages_lost,      // some pages brought nothing; the others were kept
  stopped,         // the service refused too often; what came is kept
  login_expired,   // the service answered as to a logged-out caller; what came is kept
  format_changed,  // a page's items were not recognised: the service changed its markup
  cancelled,       // logout or close: nothing after the cancellation
  interrupted,     // the person stopped it: what came is kept, the lists show all that is held
  failed,          // an error ended the harvest before its end
};

struct HarvestEnd {
  HarvestOutcome outcome = HarvestOutcome::complete;
  long long pages_lost = 0;
  // What went wrong, for a failed harvest and one that met a page it could not read.
  std::string error;
};

// The harvests whose lists were post-processed: the navigation unlocks and the summary
// shows. A cancelled or failed harvest leaves both as they were.
bool shows_results(const HarvestEnd& end);

// The progress view's text while the probe runs, and while the pages are fetched.
inline constexpr std::string_view counting_text = "获取空间消息数量中...";
inline constexpr std::string_view fetching_text = "获取空间消息列表中...";

// A walk down one of the owner's lists beside the feed: how far it is ("全部说说 40/96").
struct SourceProgress {
  std::string_view title;
  long long done = 0;
  // The service's count; -1 while unknown.
  long long total = -1;
};

// "全部说说 40/96", or "全部说说 40" while the count is unknown.
std::string source_progress_text(const SourceProgress& progress);

class HarvestListener : public WaitListener {
 public:
  // Before any request: what the harvest will do with what is held.
  virtual void begun(const HarvestBegin& /*begin*/) {}
  // The probe for the feed's size begins.
  virtual void counting() {}
  virtual void total_known(const HarvestTotal& /*total*/) {}
  virtual void page_done(const HarvestPage& /*page*/) {}
  void waiting(const Wait& /*wait*/) override {}
  // A page of one of the owner's lists was kept.
  virtual void source_progress(const SourceProgress& /*progress*/) {}
  // The last event of every harvest, after post-processing when there was any.
  virtual void finished(const HarvestEnd& /*end*/) {}
};

}  // namespace loomhaven
