#include "app/worker_threads.h"

#include <algorithm>

namespace loomhaven {

void WorkerThreads::start(std::function<void()> work) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  const std::lock_guard lock(mutex_);
  reap_locked();
  workers_.push_back(Worker{std::thread([work = std::move(work), done] {
                              // The caller reports its own failures; whatever still
                              // escapes must not take the whole process down.
                              try {
                                work();
                              } catch (...) {
                              }
                              done->store(true);
                            }),
                            done});
}

void WorkerThreads::join_all() {
  std::list<Worker> workers;
  {
    const std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  for (Worker& worker : workers) {
    if (worker.thread.joinable()) worker.thread.join();
  }
}

std::size_t WorkerThreads::running() const {
  const std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(workers_.begin(), workers_.end(),
                                                [](const Worker& w) { return !w.done->load(); }));
}

void WorkerThreads::reap_locked() {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->done->load()) {
      it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace loomhaven
