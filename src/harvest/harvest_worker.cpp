#include "harvest/harvest_worker.h"

namespace loomhaven {

HarvestWorker::~HarvestWorker() {
  const std::lock_guard lock(mutex_);
  if (!thread_.joinable()) return;
  // Destroyed by its own work (the work held its owner's last reference): the thread ends
  // on its own and touches nothing of the worker on its way out.
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

bool HarvestWorker::start(std::function<void()> work) {
  const std::lock_guard lock(mutex_);
  if (started_) return false;
  thread_ = std::thread([work = std::move(work), done = done_]() mutable {
    // Whoever follows the harvest reports its failures; whatever still escapes must not
    // take the whole process down.
    try {
      work();
    } catch (...) {
    }
    work = nullptr;
    done->store(true);
  });
  started_ = true;
  return true;
}

bool HarvestWorker::started() const {
  const std::lock_guard lock(mutex_);
  return started_;
}

bool HarvestWorker::running() const {
  const std::lock_guard lock(mutex_);
  return started_ && !done_->load();
}

void HarvestWorker::join() {
  const std::lock_guard lock(mutex_);
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

}  // namespace loomhaven
