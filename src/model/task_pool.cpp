#include "model/task_pool.h"

#include <algorithm>

namespace loomhaven {

TaskPool::TaskPool(std::size_t threads) : size_(std::max<std::size_t>(threads, 1)) {}

bool TaskPool::post(std::function<void()> task) {
  std::unique_lock lock(mutex_);
  if (stopping_) return false;
  queue_.push_back(std::move(task));
  if (idle_ >= queue_.size() || threads_.size() >= size_) {
    lock.unlock();
    wake_.notify_one();
    return true;
  }
  try {
    threads_.emplace_back([this] { serve(); });
  } catch (...) {
    // Without a thread of its own the task still runs once a thread comes free; with none
    // at all it never would.
    if (threads_.empty()) {
      queue_.pop_back();
      throw;
    }
  }
  return true;
}

void TaskPool::serve() {
  std::unique_lock lock(mutex_);
  while (true) {
    ++idle_;
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    --idle_;
    if (stopping_) return;
    std::function<void()> task = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    lock.unlock();
    run_guarded(task);
    // The task's captures go here, off the pool's lock.
    task = nullptr;
    lock.lock();
    --busy_;
  }
}

void TaskPool::stop() {
  std::vector<GuardedThread> threads;
  std::deque<std::function<void()>> dropped;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(queue_);
    threads.swap(threads_);
  }
  wake_.notify_all();
  // Joined as they go; the dropped work's captures go after, off the lock.
  threads.clear();
}

std::size_t TaskPool::pending() const {
  const std::lock_guard lock(mutex_);
  return queue_.size() + busy_;
}

}  // namespace loomhaven
