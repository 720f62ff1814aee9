/*
 * Derives the mode from the plan's first flag and its front walk alone; later walks have no say.
 */
#include "harvest/page_sink.h"

namespace loomhaven {

HarvestMode harvest_mode(const HarvestPlan& plan) {
  if (plan.first || plan.walks.empty()) return HarvestMode::first;
  const PlannedWalk& walk = plan.walks.front();
  if (walk.kind == WalkKind::update) return HarvestMode::update;
  return walk.resumed ? HarvestMode::resume : HarvestMode::full;
}

}  // namespace loomhaven
