// The harvest of one login: the walks down the feed that the page sink plans (the first
// one after the probe for the feed's size, a resume from a checkpoint, an update of what
// is new, ...), each page kept before the next is asked for, progress reports, then the
// lists made from everything the sink holds. Whoever follows it learns each step as a
// typed event; the navigation and the summary react to its end.
#pragma once

#include <string>
#include <vector>

#include "harvest/harvest_events.h"
#include "harvest/page_sink.h"
#include "service/service_context.h"
#include "sources/source_page.h"

namespace loomhaven {

// The toolkit's persistent key/value store.
class ClientStorage {
 public:
  virtual ~ClientStorage() = default;
  virtual void set_number(const std::string& key, long long value) = 0;
};

struct HarvestOptions {
  // A new walk over the whole feed, also when a complete one is held, and over each of the
  // owner's lists below.
  bool full = false;
  // Whether the feed is walked at all (its walks stay open for a later harvest when not).
  bool feed = true;
  // The owner's lists walked after the feed, in this order, when the sink keeps them.
  std::vector<sources::SourceKey> sources{};
  // The login's own cancellation, for a harvest whose context cancels on a stop of its own
  // (which the login's end raises too). A harvest cancelled while this is not raised was
  // stopped by the person: it ends "interrupted", keeping what came, and its lists are made
  // from everything held. Without it every cancellation wants nothing more of the harvest.
  const Cancellation* login = nullptr;
};

// Runs the whole harvest through `sink` and returns when it is over; the end is also the
// listener's last event. Lowers is_stop first: refusals that ended an earlier harvest do
// not end this one. A feed answer as to a logged-out caller ends it as login_expired, with
// what came kept and the walks open for the next login. Reports its own failures on the
// status line; once ctx.cancel is raised it sends nothing more and reports nothing.
HarvestEnd run_harvest(ServiceContext& ctx, HarvestListener& listener, ClientStorage& storage,
                       PageSink& sink, const HarvestOptions& options = {});

// The same harvest kept in memory only.
HarvestEnd run_harvest(ServiceContext& ctx, HarvestListener& listener, ClientStorage& storage);

// The harvest's entry under the name the login page has always called it by: it builds
// the lists the card views show.
inline HarvestEnd create_card_list_view(ServiceContext& ctx, HarvestListener& listener,
                                        ClientStorage& storage, PageSink& sink,
                                        const HarvestOptions& options = {}) {
  return run_harvest(ctx, listener, storage, sink, options);
}

// The session's lists made anew from the sink: every message it holds, in feed order, then
// post-processing. Readers on other threads see the old lists or the new ones, never a mix.
void rebuild_lists(SessionState& state, PageSink& sink, StatusSink& status);

}  // namespace loomhaven
