// The thread that owns one login's after-login sequence and harvest. Whichever poll
// completes the login (the login poller's, or a press of "更新状态") only hands the rest
// to the worker, which starts it once, however many polls see the login complete.
#pragma once

#include <functional>
#include <mutex>

#include "model/guarded_thread.h"

namespace loomhaven {

class HarvestWorker {
 public:
  HarvestWorker() = default;
  HarvestWorker(const HarvestWorker&) = delete;
  HarvestWorker& operator=(const HarvestWorker&) = delete;
  // Waits for the work; cancel its login first for a prompt end.
  ~HarvestWorker();

  // Runs `work` on the worker's own thread. False, doing nothing, when the worker was
  // started before. Throws when no thread can be made.
  bool start(std::function<void()> work);
  bool started() const;
  // Started, and the work has not returned yet.
  bool running() const;
  // Waits until the work has returned and its thread has ended.
  void join();

 private:
  mutable std::mutex mutex_;
  GuardedThread thread_;
  bool started_ = false;
};

}  // namespace loomhaven
