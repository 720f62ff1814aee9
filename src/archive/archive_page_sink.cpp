#include "archive/archive_page_sink.h"

#include <stdexcept>

#include "files/atomic_file.h"
#include "raw/torn_tail.h"

namespace loomhaven {

namespace {

PlannedWalk resumed(const WalkInfo& walk) {
  return PlannedWalk{walk.id, walk.kind, walk.next_offset, true, walk.feed_size};
}

}  // namespace

std::unique_ptr<ArchivePageSink> ArchivePageSink::open_in(
    const std::filesystem::path& account_folder, const Endpoints& endpoints) {
  auto archive = std::make_unique<Archive>(Archive::file_in(account_folder));
  return std::unique_ptr<ArchivePageSink>(new ArchivePageSink(std::move(archive), endpoints));
}

HarvestPlan ArchivePageSink::begin(const HarvestStart& start) {
  HarvestPlan plan = plan_walks(start);
  try {
    check_broken_runs(plan.warnings);
    keep_answers(start);
    lists_ = std::make_unique<SourceStore>(archive_, run_);
  } catch (const std::exception&) {
    archive_.end_run(run_, HarvestOutcome::failed, start.now);
    throw;
  }
  return plan;
}

// A run killed while writing may have left a torn last record: the next writer cuts it,
// never a reader, and once. A file that is gone (the raw folder deleted to free space), or
// that is no plain file of the user's own, is no reason to stop this backup or any later
// one: it is noted once and left as it is.
void ArchivePageSink::check_broken_runs(std::vector<std::string>& warnings) {
  const std::filesystem::path folder = archive_.path().parent_path();
  for (const RawFileToCheck& broken : archive_.raw_files_to_check(run_)) {
    try {
      cut_torn_tail(folder, broken.file);
    } catch (const FileError& e) {
      warnings.push_back("中断的获取留下的原始内容文件无法检查，已跳过: " + std::string(e.what()));
    }
    archive_.set_run_raw_checked(broken.run);
  }
}

void ArchivePageSink::keep_answers(const HarvestStart& start) {
  const std::filesystem::path folder = archive_.path().parent_path();
  answers_ = WarcAnswerLog::open(folder, start.unix_now);
  archive_.set_run_raw_file(run_, answers_->file_name());
}

HarvestPlan ArchivePageSink::plan_walks(const HarvestStart& start) {
  archive_.set_account(start.uin, start.nickname);
  HarvestPlan plan;
  plan.held_items = archive_.message_count();
  const std::vector<WalkInfo> open = archive_.open_walks();
  const bool complete = archive_.has_complete_walk();

  if (start.full) {
    // The new walk covers the whole feed: what older walks left open is covered by it.
    run_ = archive_.begin_run(HarvestMode::full, start.now);
    for (const WalkInfo& walk : open) archive_.finish_walk(walk.id, run_, WalkState::abandoned);
    plan.first = plan.held_items == 0;
    plan.walks.push_back(PlannedWalk{archive_.start_walk(WalkKind::full, run_).id});
    return plan;
  }
  if (!complete) {
    // Until one walk has reached the end of the feed, the latest one goes on.
    const WalkInfo* latest = nullptr;
    for (const WalkInfo& walk : open) {
      if (walk.kind == WalkKind::full) latest = &walk;
    }
    plan.first = plan.held_items == 0;
    run_ = archive_.begin_run(
        latest != nullptr && !plan.first ? HarvestMode::resume : HarvestMode::first, start.now);
    plan.walks.push_back(latest != nullptr
                             ? resumed(*latest)
                             : PlannedWalk{archive_.start_walk(WalkKind::full, run_).id});
    return plan;
  }
  // What is new on top first, then what earlier runs left open.
  run_ = archive_.begin_run(HarvestMode::update, start.now);
  plan.walks.push_back(
      PlannedWalk{archive_.start_walk(WalkKind::update, run_).id, WalkKind::update});
  for (const WalkInfo& walk : open) plan.walks.push_back(resumed(walk));
  return plan;
}

PageReceipt ArchivePageSink::put_page(const PagePlace& place, const std::vector<FeedItem>& items) {
  if (run_ == 0) throw std::logic_error("put_page before begin");
  return archive_.commit_page(PageToCommit{place.walk, run_, place.offset, place.next_offset,
                                           &items, place.follows_last,
                                           place.answer ? &*place.answer : nullptr});
}

void ArchivePageSink::note_feed_size(std::int64_t walk, std::int64_t count) {
  archive_.set_feed_size(walk, count);
}

void ArchivePageSink::complete_walk(std::int64_t walk) {
  archive_.finish_walk(walk, run_, WalkState::complete);
}

void ArchivePageSink::end(HarvestOutcome outcome, const DateTime& now) {
  // Every answer is on the disk already: the log syncs each before handing it back.
  if (run_ != 0) archive_.end_run(run_, outcome, now);
}

void ArchivePageSink::load_into(SessionState& state) { archive_.load_into(state, endpoints_); }

}  // namespace loomhaven
