// Everything one login owns, from the moment nobody is logged in until logout: the page
// session, the harvest's state, the cancellation that ends its threads, and the worker
// that runs its after-login sequence and harvest once. Logout ends a scope and starts the next,
// so that work left over from an old login can only ever touch the old scope. An archive
// opened without a login is a scope too: its lists come from the archive, its pages show
// the pictures the archive's folder keeps, and nothing it does goes to the network.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/held_list_search.h"
#include "archive/archive_access.h"
#include "archive/archive_session.h"
#include "archive/message_search.h"
#include "harvest/harvest_worker.h"
#include "model/page_session.h"
#include "model/session_state.h"
#include "model/timing.h"
#include "service/http_client.h"
#include "views/picture_sources.h"

namespace loomhaven {

class LoginScope {
 public:
  LoginScope() : state(std::make_shared<SessionState>()) {}

  // A fresh scope for the next login. The output folder and the stop flag belong to the
  // process, not to a login, so they carry over.
  static std::shared_ptr<LoginScope> next_after(const LoginScope& ended);

  // A scope over an archive opened without a login, its lists already read into `lists`.
  // The stop flag carries over from `ended`.
  static std::shared_ptr<LoginScope> over_archive(const LoginScope& ended,
                                                  std::shared_ptr<ArchiveSession> archive,
                                                  std::shared_ptr<SessionState> lists);
  bool browsing_archive() const { return archive != nullptr; }

  // The client the scope's pages, exports and quote use: `online`, or for a scope over an
  // archive one that only reads the pictures its folder keeps.
  HttpClient& http(HttpClient& online) const { return offline_http ? *offline_http : online; }

  // The searches of the scope's lists: the archive's, or, for lists a harvest left in
  // memory, a search made from them at the first call (the lists no longer change once
  // they can be searched). Safe from any thread.
  std::shared_ptr<MessageSearch> message_search();

  // The archive the pages of the owner's lists read: the one opened without a login, or
  // the one a harvest keeps in the login's folder, opened to read at the first call.
  std::shared_ptr<ArchiveAccess> owner_archive();
  // The search of one of the owner's lists over that archive: one per list for the scope's
  // life, so that its texts are read and folded once however often its page opens.
  std::shared_ptr<HeldListSearch> held_list_search(sources::SourceKey source);

  // The owner's lists beside the feed (the posts, the guestbook): from the archive the scope
  // browses, or after a harvest from the one it left in the account's folder `save_path`;
  // none that the archive does not hold. Reads the archive: never on the UI thread.
  sources::SourceLists owner_lists(const std::string& save_path) const;

  // A stop for one login page's work (its poller, the harvest it starts); raised by the
  // page (replaced, cancelled) or when the scope ends.
  std::shared_ptr<Cancellation> new_page_stop();

  // Raises the scope's cancellation and every page stop: waits end, requests abort.
  void end();
  bool ended() const { return cancel.cancelled(); }

  Cancellation cancel;
  PageSession session;
  std::shared_ptr<SessionState> state;
  // Set only by over_archive, before the scope is shared.
  std::shared_ptr<ArchiveSession> archive;
  std::shared_ptr<HttpClient> offline_http;
  PictureSources pictures;
  // Declared last: destroyed first, joining the harvest while the rest still stands.
  HarvestWorker harvest;

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<Cancellation>> page_stops_;
  // Held while the search is made, which takes a while: not the lock that logout takes.
  std::mutex search_mutex_;
  std::shared_ptr<MessageSearch> memory_search_;
  std::shared_ptr<ArchiveAccess> folder_archive_;
  std::map<sources::SourceKey, std::shared_ptr<HeldListSearch>> held_searches_;
};

}  // namespace loomhaven
