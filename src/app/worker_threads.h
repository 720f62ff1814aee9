// The application's background threads: login pollers, single polls, QR fetches and
// quote requests. None is ever detached, so closing the window can cancel the work and
// then wait for every thread before anything they use is destroyed.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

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
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void reap_locked();

  mutable std::mutex mutex_;
  std::list<Worker> workers_;
};

}  // namespace loomhaven
