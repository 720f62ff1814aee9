#include "app/login_scope.h"

#include "app/offline_pictures.h"
#include "archive/held_source_lists.h"
#include "archive/offline_http.h"

namespace loomhaven {

std::shared_ptr<LoginScope> LoginScope::next_after(const LoginScope& ended) {
  auto scope = std::make_shared<LoginScope>();
  scope->state->set_output_folder(ended.state->output_folder());
  if (ended.state->is_stop.load()) scope->state->is_stop.store(true);
  return scope;
}

std::shared_ptr<LoginScope> LoginScope::over_archive(const LoginScope& ended,
                                                     std::shared_ptr<ArchiveSession> archive,
                                                     std::shared_ptr<SessionState> lists) {
  auto scope = std::make_shared<LoginScope>();
  // Only a raised flag is carried over, so one already raised in `lists` stays raised.
  if (ended.state->is_stop.load()) lists->is_stop.store(true);
  scope->state = std::move(lists);
  scope->offline_http = std::make_shared<OfflineHttpClient>(archive->folder());
  scope->pictures = offline_picture_sources(archive);
  // Moved last, because the two lines above still read `archive`.
  scope->archive = std::move(archive);
  return scope;
}

std::shared_ptr<MessageSearch> LoginScope::message_search() {
  if (archive) return archive;
  const std::lock_guard lock(search_mutex_);
  if (!memory_search_) {
    memory_search_ = std::make_shared<MemorySearch>(state->snapshot().all_messages);
  }
  return memory_search_;
}

std::shared_ptr<ArchiveAccess> LoginScope::owner_archive() {
  if (archive) return archive;
  const std::lock_guard lock(search_mutex_);
  if (!folder_archive_) {
    folder_archive_ = std::make_shared<FolderArchiveAccess>(state->output_folder());
  }
  return folder_archive_;
}

std::shared_ptr<HeldListSearch> LoginScope::held_list_search(sources::SourceKey source) {
  std::shared_ptr<ArchiveAccess> access = owner_archive();
  const std::lock_guard lock(search_mutex_);
  std::shared_ptr<HeldListSearch>& search = held_searches_[source];
  if (!search) search = std::make_shared<HeldListSearch>(std::move(access), source);
  return search;
}

sources::SourceLists LoginScope::owner_lists(const std::string& save_path) const {
  return archive ? archive->source_lists() : held_source_lists_in(save_path);
}

std::shared_ptr<Cancellation> LoginScope::new_page_stop() {
  auto stop = std::make_shared<Cancellation>();
  const std::lock_guard lock(mutex_);
  if (cancel.cancelled()) stop->cancel();
  // Cancelled stops need nothing more from end(); dropping them keeps the list from growing with
  // every page.
  std::erase_if(page_stops_, [](const auto& old) { return old->cancelled(); });
  page_stops_.push_back(stop);
  return stop;
}

void LoginScope::end() {
  const std::lock_guard lock(mutex_);
  cancel.cancel();
  for (const auto& stop : page_stops_) stop->cancel();
}

}  // namespace loomhaven
