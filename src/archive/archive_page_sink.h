// The archive as the harvest's page sink: which walks a harvest makes (a first walk, a
// resume, an update and then whatever earlier runs left open, or a new full walk), every
// page committed with its checkpoint, and the run's feed answers kept as they came in the
// raw folder beside the archive.
#pragma once

#include <filesystem>
#include <memory>

#include "archive/archive.h"
#include "archive/source_store.h"
#include "harvest/page_sink.h"
#include "model/endpoints.h"
#include "raw/warc_answer_log.h"

namespace loomhaven {

class ArchivePageSink final : public PageSink {
 public:
  ArchivePageSink(Archive& archive, const Endpoints& endpoints)
      : archive_(archive), endpoints_(endpoints) {}

  // The archive of an account folder, opened for one harvest and closed with the sink.
  // Throws ArchiveError (in use by another process, damaged, ...) with the user's words.
  static std::unique_ptr<ArchivePageSink> open_in(const std::filesystem::path& account_folder,
                                                  const Endpoints& endpoints);

  // Throws, with the run ended as failed, when the run's answers cannot be kept (the raw
  // folder is a link, the disk is full, ...).
  HarvestPlan begin(const HarvestStart& start) override;
  AnswerLog* answer_log() override { return answers_.get(); }
  SourceSink* source_sink() override { return lists_.get(); }
  PageReceipt put_page(const PagePlace& place, const std::vector<FeedItem>& items) override;
  void note_feed_size(std::int64_t walk, std::int64_t count) override;
  void complete_walk(std::int64_t walk) override;
  void end(HarvestOutcome outcome, const DateTime& now) override;
  void load_into(SessionState& state) override;

  std::int64_t run() const { return run_; }
  Archive& archive() { return archive_; }

 private:
  ArchivePageSink(std::unique_ptr<Archive> owned, const Endpoints& endpoints)
      : owned_(std::move(owned)), archive_(*owned_), endpoints_(endpoints) {}

  HarvestPlan plan_walks(const HarvestStart& start);
  void check_broken_runs(std::vector<std::string>& warnings);
  void keep_answers(const HarvestStart& start);

  std::unique_ptr<Archive> owned_;
  Archive& archive_;
  const Endpoints& endpoints_;
  std::int64_t run_ = 0;
  std::unique_ptr<WarcAnswerLog> answers_;
  std::unique_ptr<SourceStore> lists_;
};

}  // namespace loomhaven
