// A few jobs at once: every job runs once, what follows each runs on the calling thread, a
// width of one runs them in order, and a job that throws counts as failed.
#include "export/bounded_jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace loomhaven {
namespace {

TEST(RunBounded, EveryJobOnceEachEndToldOnTheCallingThread) {
  // The pairs cover no jobs at all, fewer jobs than the width, far more, and widths of one and
  // zero.
  struct Case {
    std::size_t count;
    std::size_t width;
  } cases[] = {{0, 4}, {1, 4}, {3, 4}, {50, 4}, {7, 1}, {5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " jobs, " + std::to_string(c.width) + " at once");
    // Jobs may overlap, so the lock guards ran; ended needs none, since its callback is expected
    // on the calling thread.
    std::mutex mutex;
    std::vector<std::size_t> ran;
    std::vector<std::size_t> ended;
    const auto caller = std::this_thread::get_id();
    run_bounded(
        c.count, c.width,
        [&](std::size_t i) {
          const std::lock_guard lock(mutex);
          ran.push_back(i);
          return i % 2 == 0;
        },
        [&](std::size_t i, bool result) {
          EXPECT_EQ(std::this_thread::get_id(), caller);
          ended.push_back(i);
          EXPECT_EQ(result, i % 2 == 0) << i;
        });
    // Completion order is free when jobs overlap, so sorted copies are compared: for three jobs,
    // 2,0,1 passes, while a skipped or repeated index such as 0,1,1 fails.
    std::vector<std::size_t> all(c.count);
    for (std::size_t i = 0; i < c.count; ++i) all[i] = i;
    std::vector<std::size_t> sorted_ran = ran;
    std::sort(sorted_ran.begin(), sorted_ran.end());
    std::vector<std::size_t> sorted_ended = ended;
    std::sort(sorted_ended.begin(), sorted_ended.end());
    EXPECT_EQ(sorted_ran, all);
    EXPECT_EQ(sorted_ended, all);
    // Width 0 is held to the same order as width 1: its five jobs must start as 0,1,2,3,4.
    if (c.width <= 1) {
      EXPECT_EQ(ran, all) << "one at a time takes them in order";
    }
  }
}

TEST(RunBounded, AJobThatThrowsCountsAsFailedAndTheOthersStillRun) {
  std::atomic<int> ran{0};
  std::vector<bool> results(6);
  run_bounded(
      6, 3,
      [&](std::size_t i) -> bool {
        // Counted before the throw, so job 2 is included in the six.
        ++ran;
        if (i == 2) throw std::runtime_error("boom");
        return true;
      },
      [&](std::size_t i, bool result) { results[i] = result; });
  EXPECT_EQ(ran.load(), 6);
  EXPECT_EQ(results, (std::vector<bool>{true, true, false, true, true, true}));
}

}  // namespace
}  // namespace loomhaven
