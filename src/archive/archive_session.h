// The archive behind a session's lists: opened once, it reads the lists as a harvest of
// the same feed would leave them (for a window opened on a backup without any login), and
// answers the searches of the list pages and the picture wall. Safe to use from any
// thread: its one connection is used under a lock.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_access.h"
#include "archive/archive_search.h"
#include "archive/archive_statistics.h"
#include "archive/message_search.h"
#include "model/endpoints.h"
#include "model/session_state.h"
#include "model/status.h"
#include "sources/source_lists.h"

namespace loomhaven {

class ArchiveSession final : public MessageSearch, public ArchiveAccess {
 public:
  // Opens the archive file; throws ArchiveError with the reason for the user, the file
  // left untouched.
  ArchiveSession(const std::filesystem::path& file, const Endpoints& endpoints);

  // Empties the lists of `state` and fills them from the archive: the account becomes
  // the logged-in user, the archive's folder the output folder, and post-processing
  // gives the lists. Returns the account (absent for an archive no harvest has named).
  std::optional<AccountInfo> load_lists(SessionState& state, StatusSink& status);

  // Searches of the lists load_lists filled: texts of three characters or more through
  // the archive's index.
  SearchableList prepare(const std::vector<MessagePtr>& list) override;
  std::vector<MessagePtr> search(const SearchableList& list, const MessageFilter& filter) override;
  // Folds the texts read, which opening leaves for later.
  void warm_up() override;

  std::filesystem::path folder() const { return archive_.path().parent_path(); }
  // An avatar as the archive keeps it, for pages shown without network: the account's
  // own for its number, a person's once a harvest or an export stored it.
  std::optional<std::string> stored_avatar(const std::string& uin);
  // The owner's lists beside the feed that the archive holds, for the export of
  // everything (held_source_lists).
  sources::SourceLists source_lists();
  // The archive for any other reading, under the session's lock.
  void use(const std::function<void(Archive&)>& use) override;

 private:
  std::mutex mutex_;
  const Endpoints& endpoints_;
  Archive archive_;
  SearchableMessages searchable_;
  std::optional<AccountInfo> account_;
};

}  // namespace loomhaven
