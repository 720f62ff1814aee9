// The pool that runs the window's short background work.
#include "model/task_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <stdexcept>
#include <thread>

namespace loomhaven {
namespace {

// Tests how TaskPool runs, drops and refuses work, and how GuardedThread reports that its work has
// ended. Promises hold a task at a known point so that the outcome does not depend on scheduling
// luck. Exceptions thrown by the work must not reach the test or stop later tasks.
TEST(TaskPool, ABurstOfWorkSharesTheFewThreadsAndEveryTaskRuns) {
  std::mutex mutex;
  std::set<std::thread::id> threads;
  std::atomic<int> ran{0};
  {
    TaskPool pool(2);
    for (int i = 0; i < 200; ++i) {
      ASSERT_TRUE(pool.post([&] {
        {
          const std::lock_guard lock(mutex);
          threads.insert(std::this_thread::get_id());
        }
        // fetch_add returns the count before the increment, so counts 0, 7, 14 up to 196 throw.
        // Those 29 tasks have already been counted, which is why 200 is expected.
        if (ran.fetch_add(1) % 7 == 0) throw std::runtime_error("a failure ends with its task");
      }));
    }
    while (pool.pending() > 0) std::this_thread::yield();
  }
  EXPECT_EQ(ran.load(), 200);
  EXPECT_GE(threads.size(), 1U);
  EXPECT_LE(threads.size(), 2U);
}

TEST(TaskPool, StoppingDropsWhatHasNotBegunAndWaitsForWhatHas) {
  TaskPool pool(1);
  std::promise<void> begun;
  std::promise<void> release;
  std::atomic<bool> first_done{false};
  std::atomic<bool> second_ran{false};
  ASSERT_TRUE(pool.post([&, wait = release.get_future().share()] {
    begun.set_value();
    wait.wait();
    first_done.store(true);
  }));
  ASSERT_TRUE(pool.post([&] { second_ran.store(true); }));
  // Without this wait the first task might still be queued when stop() is called, and would be
  // dropped too.
  begun.get_future().wait();
  // The running task counts as pending along with the queued one.
  EXPECT_EQ(pool.pending(), 2U);

  // stop() blocks until the running task ends, so the release has to come from another thread. The
  // delay gives stop() time to begin before the single worker is free to take the second task.
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    release.set_value();
  });
  pool.stop();
  releaser.join();
  EXPECT_TRUE(first_done.load());   // waited for
  EXPECT_FALSE(second_ran.load());  // dropped
  EXPECT_EQ(pool.pending(), 0U);
  EXPECT_FALSE(pool.post([&] { second_ran.store(true); }));
  EXPECT_FALSE(second_ran.load());
}

TEST(GuardedThread, TellsWhenItsWorkReturnedAndOutlivesAFailure) {
  std::promise<void> release;
  GuardedThread thread([wait = release.get_future().share()] {
    wait.wait();
    throw std::runtime_error("escapes the work, not the thread");
  });
  EXPECT_TRUE(thread.running());
  release.set_value();
  while (thread.running()) std::this_thread::yield();
  thread.finish();
  EXPECT_FALSE(GuardedThread().running());
}

}  // namespace
}  // namespace loomhaven
