// A page sink that keeps the pages of one harvest in memory only, in the order they came:
// the harvest as it was before there was an archive, for a login without an output folder
// and for tests of the driver that need no database.
#pragma once

#include <vector>

#include "harvest/page_sink.h"

namespace loomhaven {

class MemoryPageSink final : public PageSink {
 public:
  // Every harvest is a first one: nothing is held before it begins.
  HarvestPlan begin(const HarvestStart& start) override;
  PageReceipt put_page(const PagePlace& place, const std::vector<FeedItem>& items) override;
  void note_feed_size(std::int64_t /*walk*/, std::int64_t /*count*/) override {}
  void complete_walk(std::int64_t /*walk*/) override {}
  void end(HarvestOutcome /*outcome*/, const DateTime& /*now*/) override {}
  void load_into(SessionState& state) override;

 private:
  std::vector<MessagePtr> messages_;
};

}  // namespace loomhaven
