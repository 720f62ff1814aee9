/*
 * Keeps a list of threads under one mutex: start() adds to it and clears out ended ones, running()
 * counts, and join_all() empties it.
 */
#include "app/worker_threads.h"

#include <algorithm>

namespace loomhaven {

void WorkerThreads::start(std::function<void()> work) {
  const std::lock_guard lock(mutex_);
  // Without this the list would grow with each piece of work until join_all().
  workers_.remove_if([](const GuardedThread& worker) { return !worker.running(); });
  workers_.emplace_back(std::move(work));
}

void WorkerThreads::join_all() {
  std::list<GuardedThread> workers;
  {
    // The list is taken out under the lock but waited for outside it; otherwise a worker calling
    // start() or running() would block on the mutex while this thread waits for that worker.
    const std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  workers.clear();
}

std::size_t WorkerThreads::running() const {
  const std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(
      workers_.begin(), workers_.end(), [](const GuardedThread& w) { return w.running(); }));
}

}  // namespace loomhaven
