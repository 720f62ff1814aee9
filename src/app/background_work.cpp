/*
 * Wraps each piece of work so that an escaping exception becomes a status message, unless its
 * login was cancelled, then gives it to the pool or to a thread of its own.
 */
#include "app/background_work.h"

#include <exception>

namespace loomhaven {

BackgroundWork::BackgroundWork(StatusSink& status, QObject* parent)
    : QObject(parent), status_(status) {}

BackgroundWork::~BackgroundWork() { stop(); }

bool BackgroundWork::run(std::function<void()> work, const Cancellation* login, WorkLength length) {
  if (stopped_) return false;
  // Asked when the failure happens, not at the start, so a logout during the work silences it.
  const auto quiet = [login] { return login != nullptr && login->cancelled(); };
  auto reported = [this, work = std::move(work), quiet] {
    try {
      work();
    } catch (const std::exception& e) {
      if (!quiet()) status_.log(e.what(), status::error);
    } catch (...) {
      if (!quiet()) status_.log("未知错误", status::error);
    }
  };
  try {
    if (length == WorkLength::brief) return pool_.post(std::move(reported));
    threads_.start(std::move(reported));
    return true;
  } catch (const std::exception& e) {
    // No thread could be started: the press does nothing, and says so.
    status_.log(e.what(), status::error);
    return false;
  }
}

void BackgroundWork::post(std::function<void()> call) {
  QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void BackgroundWork::stop() {
  // Set first, so that run refuses new work while the joins wait.
  stopped_ = true;
  pool_.stop();
  threads_.join_all();
}

}  // namespace loomhaven
