// The thread that owns a login's harvest: started once whoever completes the login, on a
// thread of its own, and safe to let go of from its own work.
#include "harvest/harvest_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "model/timing.h"

namespace loomhaven {
namespace {

TEST(HarvestWorker, RunsOnceOnAThreadOfItsOwn) {
  HarvestWorker worker;
  EXPECT_FALSE(worker.started());
  std::atomic<int> runs{0};
  std::thread::id ran_on;
  Cancellation release;
  ASSERT_TRUE(worker.start([&] {
    ran_on = std::this_thread::get_id();
    ++runs;
    release.wait_for(std::chrono::seconds(10));
  }));
  EXPECT_TRUE(worker.started());
  EXPECT_TRUE(worker.running());
  // A second poll that also saw the login complete starts nothing.
  EXPECT_FALSE(worker.start([&] { ++runs; }));
  release.cancel();
  worker.join();
  EXPECT_FALSE(worker.running());
  EXPECT_EQ(runs.load(), 1);
  EXPECT_NE(ran_on, std::this_thread::get_id());
}

TEST(HarvestWorker, OverlappingStartsRunTheWorkOnce) {
  HarvestWorker worker;
  std::atomic<int> runs{0};
  std::atomic<int> accepted{0};
  std::vector<std::thread> polls;
  for (int i = 0; i < 8; ++i) {
    polls.emplace_back([&] {
      if (worker.start([&] { ++runs; })) ++accepted;
    });
  }
  for (std::thread& poll : polls) poll.join();
  worker.join();
  EXPECT_EQ(accepted.load(), 1);
  EXPECT_EQ(runs.load(), 1);
}

TEST(HarvestWorker, ItsOwnerMayBeLetGoByTheWorkItself) {
  struct Owner {
    HarvestWorker harvest;
  };
  auto owner = std::make_shared<Owner>();
  std::weak_ptr<Owner> watch = owner;
  Cancellation go;
  owner->harvest.start([keep = owner, &go]() mutable {
    go.wait_for(std::chrono::seconds(10));
    keep.reset();  // the last reference: the worker is destroyed on its own thread
  });
  owner.reset();
  go.cancel();
  for (int i = 0; i < 1000 && !watch.expired(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(watch.expired());
}

TEST(HarvestWorker, ANeverStartedWorkerJoinsAtOnce) {
  HarvestWorker worker;
  worker.join();
  EXPECT_FALSE(worker.running());
  EXPECT_FALSE(worker.started());
}

}  // namespace
}  // namespace loomhaven
