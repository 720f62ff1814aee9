// The harvest of one login: the probe for the feed's size, the feed in pages of 100,
// progress reports, then post-processing. Whoever follows it learns each step as a typed
// event; the navigation and the summary react to its end.
#pragma once

#include <string>

#include "harvest/harvest_events.h"
#include "service/service_context.h"

namespace loomhaven {

// The toolkit's persistent key/value store.
class ClientStorage {
 public:
  virtual ~ClientStorage() = default;
  virtual void set_number(const std::string& key, long long value) = 0;
};

// Runs the whole harvest and returns when it is over; the end is also the listener's last
// event. Reports its own failures on the status line; once ctx.cancel is raised it sends
// nothing more and reports nothing.
HarvestEnd create_card_list_view(ServiceContext& ctx, HarvestListener& listener,
                                 ClientStorage& storage);

}  // namespace loomhaven
