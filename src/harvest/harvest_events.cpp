#include "harvest/harvest_events.h"

namespace loomhaven {

bool shows_results(const HarvestEnd& end) {
  return end.outcome == HarvestOutcome::complete || end.outcome == HarvestOutcome::pages_lost ||
         end.outcome == HarvestOutcome::stopped;
}

}  // namespace loomhaven
