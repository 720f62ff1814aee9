// The archive as the harvest's page sink: which walks a harvest makes (a first walk, a
// resume, an update and then whatever earlier runs left open, or a new full walk), and
// every page committed with its checkpoint.
#pragma once

#include "archive/archive.h"
#include "harvest/page_sink.h"
#include "model/endpoints.h"

namespace loomhaven {

class ArchivePageSink final : public PageSink {
 public:
  ArchivePageSink(Archive& archive, const Endpoints& endpoints)
      : archive_(archive), endpoints_(endpoints) {}

  HarvestPlan begin(const HarvestStart& start) override;
  PageReceipt put_page(std::int64_t walk, std::int64_t offset, std::int64_t next_offset,
                       const std::vector<FeedItem>& items) override;
  void complete_walk(std::int64_t walk) override;
  void end(const std::string& outcome, const DateTime& now) override;
  void load_into(SessionState& state) override;

  std::int64_t run() const { return run_; }

 private:
  Archive& archive_;
  const Endpoints& endpoints_;
  std::int64_t run_ = 0;
};

}  // namespace loomhaven
