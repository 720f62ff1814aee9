// A thread of our own that no failure can take the whole process down with: whoever gives
// it work reports the work's own failures, and whatever still escapes ends there. It tells
// whether its work has returned, and it is never left running when it goes: it waits for
// its work, unless the work itself destroys it (the work held its owner's last reference),
// when the thread ends on its own and touches nothing of it on the way out.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace loomhaven {

// Runs `work`, letting nothing escape.
void run_guarded(const std::function<void()>& work) noexcept;

class GuardedThread {
 public:
  GuardedThread() = default;
  // Starts `work` on a new thread; throws when no thread can be made. The work is destroyed
  // on that thread, before it counts as returned.
  explicit GuardedThread(std::function<void()> work);
  GuardedThread(GuardedThread&&) noexcept = default;
  GuardedThread& operator=(GuardedThread&& other) noexcept;
  GuardedThread(const GuardedThread&) = delete;
  GuardedThread& operator=(const GuardedThread&) = delete;
  ~GuardedThread() { finish(); }

  // Started, and the work has not returned yet.
  bool running() const { return done_ && !done_->load(); }
  // Waits for the work (from its own thread: lets the thread end on its own).
  void finish();

 private:
  std::thread thread_;
  std::shared_ptr<std::atomic<bool>> done_;
};

}  // namespace loomhaven
