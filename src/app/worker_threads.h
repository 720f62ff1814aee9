// The application's long-lived background threads: login pollers, single polls, QR fetches
// and exports, each on a thread of its own. None is ever detached, so closing the window
// can cancel the work and then wait for every thread before anything they use is
// destroyed. Short work goes to a TaskPool instead.
#pragma once

#include <functional>
#include <list>
#include <mutex>

#include "model/guarded_thread.h"

namespace loomhaven {

class WorkerThreads {
 public:
  WorkerThreads() = default;
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;
  ~WorkerThreads() { join_all(); }

  // Runs `work` on a new thread. Threads that have ended are joined on the way.
  void start(std::function<void()> work);
  // Waits for every thread; the caller has asked them to end first.
  void join_all();
  // Threads whose work has not ended yet.
  std::size_t running() const;

 private:
  mutable std::mutex mutex_;
  std::list<GuardedThread> workers_;
};

}  // namespace loomhaven
