#include "export/bounded_jobs.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace loomhaven {

namespace {

bool run_one(const std::function<bool(std::size_t)>& job, std::size_t i) {
  try {
    return job(i);
  } catch (...) {
    return false;
  }
}

}  // namespace

void run_bounded(std::size_t count, std::size_t width, const std::function<bool(std::size_t)>& job,
                 const std::function<void(std::size_t, bool)>& ended) {
  std::mutex mutex;
  std::condition_variable finished_one;
  std::size_t next = 0;
  std::deque<std::pair<std::size_t, bool>> finished;

  const auto work = [&] {
    for (;;) {
      std::size_t i = 0;
      {
        const std::lock_guard lock(mutex);
        if (next >= count) return;
        i = next++;
      }
      const bool result = run_one(job, i);
      {
        const std::lock_guard lock(mutex);
        finished.emplace_back(i, result);
      }
      finished_one.notify_one();
    }
  };

  std::vector<std::jthread> threads;
  const std::size_t wanted = std::min(count, std::max<std::size_t>(width, 1));
  threads.reserve(wanted);
  for (std::size_t t = 0; t < wanted; ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads than asked; those that started take every job
    }
  }
  if (threads.empty()) work();

  for (std::size_t told = 0; told < count;) {
    std::deque<std::pair<std::size_t, bool>> batch;
    {
      std::unique_lock lock(mutex);
      finished_one.wait(lock, [&] { return !finished.empty(); });
      batch.swap(finished);
    }
    for (const auto& [i, result] : batch) {
      ended(i, result);
      ++told;
    }
  }
}

}  // namespace loomhaven
