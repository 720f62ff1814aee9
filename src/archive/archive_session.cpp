/*
 * Loads one archive into a session's lists, then answers searches, avatar lookups and other reads
 * over the same connection. Loading fills both the caller's state and searchable_, and later
 * searches work on those rows. The mutex is taken once per call and is not recursive.
 */
#include "archive/archive_session.h"

#include "archive/held_source_lists.h"
#include "harvest/post_processing.h"

namespace loomhaven {

ArchiveSession::ArchiveSession(const std::filesystem::path& file, const Endpoints& endpoints)
    : endpoints_(endpoints), archive_(file) {}

std::optional<AccountInfo> ArchiveSession::load_lists(SessionState& state, StatusSink& status) {
  const std::lock_guard lock(mutex_);
  std::optional<AccountInfo> account = archive_.account();
  account_ = account;
  state.reset_save_content();
  if (account) {
    state.set_login_user(std::make_shared<User>(
        account->uin, account->nickname.value_or(std::string{}), endpoints_));
  }
  state.set_output_folder(folder().string());
  // Prepared lists hold places among the old rows, so a list must go through prepare again after a
  // reload.
  searchable_ = SearchableMessages{};
  archive_.load_into(state, endpoints_, &searchable_);
  // Without an account there is no owner to sort posts by: the records stay as held.
  if (account) clean_content(state, status);
  return account;
}

SearchableList ArchiveSession::prepare(const std::vector<MessagePtr>& list) {
  const std::lock_guard lock(mutex_);
  return searchable_.prepare(list);
}

std::vector<MessagePtr> ArchiveSession::search(const SearchableList& list,
                                               const MessageFilter& filter) {
  // Returns before taking the lock, so an unfiltered page does not wait for a load or a running
  // search.
  if (filter.is_empty()) return list.messages();
  const std::lock_guard lock(mutex_);
  return searchable_.search(&archive_, list, filter);
}

void ArchiveSession::warm_up() {
  const std::lock_guard lock(mutex_);
  searchable_.fold_texts();
}

std::optional<std::string> ArchiveSession::stored_avatar(const std::string& uin) {
  const std::lock_guard lock(mutex_);
  if (account_ && account_->uin == uin && account_->avatar) return account_->avatar;
  return archive_.person_avatar(uin);
}

sources::SourceLists ArchiveSession::source_lists() {
  const std::lock_guard lock(mutex_);
  return held_source_lists(archive_);
}

// The callback runs with the mutex held, so it must not call a locking method of this session.
void ArchiveSession::use(const std::function<void(Archive&)>& use) {
  const std::lock_guard lock(mutex_);
  use(archive_);
}

}  // namespace loomhaven
