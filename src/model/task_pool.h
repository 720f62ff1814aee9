// A few threads that take short pieces of work in turn (a search, a warm-up, a quote, a
// picture saved), so that a burst of them starts no thread each. Threads are made as work
// waits for one, up to the pool's size, and stay until the pool stops. Long work (a login
// poller, a harvest, an export) keeps a thread of its own: in here it would hold up the
// short work behind it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "model/guarded_thread.h"

namespace loomhaven {

class TaskPool {
 public:
  explicit TaskPool(std::size_t threads);
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;
  ~TaskPool() { stop(); }

  // Queues `task`; runs in the order queued as threads come free. A failure the task lets
  // through ends with it. False, doing nothing, once stopped. Throws when the pool has no
  // thread and none can be made.
  bool post(std::function<void()> task);
  // No new work; work queued but not begun is dropped (its owners have been told to end),
  // and the work begun is waited for.
  void stop();
  // Work queued or running.
  std::size_t pending() const;

 private:
  void serve();

  const std::size_t size_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::size_t idle_ = 0;
  std::size_t busy_ = 0;
  bool stopping_ = false;
  std::vector<GuardedThread> threads_;
};

}  // namespace loomhaven
