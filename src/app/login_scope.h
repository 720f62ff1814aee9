// Everything one login owns, from the moment nobody is logged in until logout: the page
// session, the harvest's state, the cancellation that ends its threads, and the worker
// that runs its after-login sequence and harvest once. Logout ends a scope and starts the next,
// so that work left over from an old login can only ever touch the old scope.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "harvest/harvest_worker.h"
#include "model/page_session.h"
#include "model/session_state.h"
#include "model/timing.h"

namespace loomhaven {

class LoginScope {
 public:
  LoginScope() : state(std::make_shared<SessionState>()) {}

  // A fresh scope for the next login. The output folder and the stop flag belong to the
  // process, not to a login, so they carry over.
  static std::shared_ptr<LoginScope> next_after(const LoginScope& ended);

  // A stop for one login page's poller; raised when the page is replaced or the scope ends.
  std::shared_ptr<Cancellation> new_page_stop();

  // Raises the scope's cancellation and every page stop: waits end, requests abort.
  void end();
  bool ended() const { return cancel.cancelled(); }

  Cancellation cancel;
  PageSession session;
  std::shared_ptr<SessionState> state;
  // Declared last: destroyed first, joining the harvest while the rest still stands.
  HarvestWorker harvest;

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<Cancellation>> page_stops_;
};

}  // namespace loomhaven
