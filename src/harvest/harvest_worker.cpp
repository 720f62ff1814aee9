/*
 * Runs one piece of work on one guarded thread; a single mutex covers both the thread and the
 * started flag.
 */
#include "harvest/harvest_worker.h"

namespace loomhaven {

HarvestWorker::~HarvestWorker() {
  const std::lock_guard lock(mutex_);
  thread_.finish();
}

bool HarvestWorker::start(std::function<void()> work) {
  const std::lock_guard lock(mutex_);
  if (started_) return false;
  thread_ = GuardedThread(std::move(work));
  // Raised only once the thread exists: if making it throws, start() can be called again.
  started_ = true;
  return true;
}

bool HarvestWorker::started() const {
  const std::lock_guard lock(mutex_);
  return started_;
}

bool HarvestWorker::running() const {
  const std::lock_guard lock(mutex_);
  return thread_.running();
}

void HarvestWorker::join() {
  const std::lock_guard lock(mutex_);
  thread_.finish();
}

}  // namespace loomhaven
