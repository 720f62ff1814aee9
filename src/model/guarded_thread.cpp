/*
 * Runs work on a thread that swallows its exceptions and raises a shared flag once the work is
 * destroyed.
 */
#include "model/guarded_thread.h"

namespace loomhaven {

void run_guarded(const std::function<void()>& work) noexcept {
  try {
    work();
  } catch (...) {
  }
}

GuardedThread::GuardedThread(std::function<void()> work)
    : done_(std::make_shared<std::atomic<bool>>(false)) {
  // The thread holds its own reference to the flag, so it can still set it after this object is
  // gone.
  thread_ = std::thread([work = std::move(work), done = done_]() mutable {
    run_guarded(work);
    work = nullptr;
    done->store(true);
  });
}

GuardedThread& GuardedThread::operator=(GuardedThread&& other) noexcept {
  if (this != &other) {
    // Assigning over a joinable std::thread would terminate the process.
    finish();
    thread_ = std::move(other.thread_);
    done_ = std::move(other.done_);
  }
  return *this;
}

void GuardedThread::finish() {
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

}  // namespace loomhaven
