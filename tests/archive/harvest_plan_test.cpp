// Which walks a harvest makes, as the archive plans them from what earlier runs did.
#include <gtest/gtest.h>

#include "archive/archive_page_sink.h"
#include "archive_fixtures.h"

namespace loomhaven {
namespace {

using testing::numbered_items;
using testing::test_endpoints;

// One archive shared by successive harvests, so each plan is drawn from what the earlier sinks
// left in it.
struct SinkAt {
  SinkAt() : archive(Archive::file_in(dir.path())) {}

  // Each harvest has a sink of its own.
  HarvestPlan begin(bool full = false) {
    // This drops the previous harvest's sink, so sink() refers to the newest harvest from here on.
    harvest = std::make_unique<ArchivePageSink>(archive, test_endpoints());
    return harvest->begin(HarvestStart{full, DateTime{2024, 5, 20, 12, 0, 0}, "12345", "小明"});
  }

  // Declaration order matters: the archive's path comes from dir, so dir must be built first, and
  // destruction runs in reverse, with the sink going before the archive it was built on and the
  // folder last.
  testing::TempDir dir;
  Archive archive;
  std::unique_ptr<ArchivePageSink> harvest;
  // Valid only after begin(), since harvest is null until then.
  ArchivePageSink& sink() { return *harvest; }
};

TEST(HarvestPlan, AnEmptyArchiveStartsAFirstWalkWithTheProbe) {
  SinkAt s;
  const HarvestPlan plan = s.begin();
  EXPECT_TRUE(plan.first);
  ASSERT_EQ(plan.walks.size(), 1u);
  EXPECT_EQ(plan.walks[0].kind, WalkKind::full);
  EXPECT_FALSE(plan.walks[0].resumed);
  EXPECT_EQ(s.archive.last_run()->kind, HarvestMode::first);
  EXPECT_EQ(s.archive.account()->nickname, "小明");
}

TEST(HarvestPlan, AnInterruptedFirstWalkGoesOnFromItsCheckpointWithoutTheProbe) {
  SinkAt s;
  const auto first = s.begin();
  s.sink().put_page({first.walks[0].id, 0, 100}, numbered_items(0, 100));
  s.sink().put_page({first.walks[0].id, 100, 200}, numbered_items(100, 100));
  // The run ends without complete_walk, which leaves the walk open at offset 200, the end of its
  // second page.
  s.sink().end(HarvestOutcome::stopped, DateTime{2024, 5, 20, 12, 5, 0});

  const HarvestPlan plan = s.begin();
  EXPECT_FALSE(plan.first);
  EXPECT_EQ(plan.held_items, 200);
  ASSERT_EQ(plan.walks.size(), 1u);
  EXPECT_EQ(plan.walks[0].id, first.walks[0].id);
  EXPECT_TRUE(plan.walks[0].resumed);
  EXPECT_EQ(plan.walks[0].checkpoint, 200);
  EXPECT_EQ(s.archive.last_run()->kind, HarvestMode::resume);
}

TEST(HarvestPlan, AfterACompleteWalkAnUpdateComesFirstThenWhatWasLeftOpen) {
  SinkAt s;
  const auto first = s.begin();
  // Numbering starts at 10 so that the update below can put items 0 to 4 on top as new ones.
  s.sink().put_page({first.walks[0].id, 0, 100}, numbered_items(10, 50));
  s.sink().complete_walk(first.walks[0].id);
  s.sink().end(HarvestOutcome::complete, DateTime{2024, 5, 20, 12, 5, 0});
  // An update interrupted after its first page.
  const auto interrupted = s.begin();
  ASSERT_EQ(interrupted.walks.size(), 1u);
  EXPECT_EQ(interrupted.walks[0].kind, WalkKind::update);
  s.sink().put_page({interrupted.walks[0].id, 0, 5}, numbered_items(0, 5));
  s.sink().end(HarvestOutcome::cancelled, DateTime{2024, 5, 21, 12, 5, 0});

  // Two walks are due: a new update from the top, then the interrupted one from offset 5, where
  // its only page ended.
  const HarvestPlan plan = s.begin();
  EXPECT_FALSE(plan.first);
  ASSERT_EQ(plan.walks.size(), 2u);
  EXPECT_EQ(plan.walks[0].kind, WalkKind::update);
  EXPECT_FALSE(plan.walks[0].resumed);
  EXPECT_EQ(plan.walks[1].id, interrupted.walks[0].id);
  EXPECT_TRUE(plan.walks[1].resumed);
  EXPECT_EQ(plan.walks[1].checkpoint, 5);
  EXPECT_EQ(s.archive.last_run()->kind, HarvestMode::update);
}

TEST(HarvestPlan, AFullWalkOnRequestReplacesWhatWasLeftOpen) {
  SinkAt s;
  const auto first = s.begin();
  s.sink().put_page({first.walks[0].id, 0, 100}, numbered_items(0, 100));
  // The first harvest never called end() or complete_walk, so its walk is still open at 100 when
  // the full walk is requested; it becomes abandoned instead of being resumed.
  const HarvestPlan plan = s.begin(true);
  EXPECT_FALSE(plan.first);
  ASSERT_EQ(plan.walks.size(), 1u);
  EXPECT_NE(plan.walks[0].id, first.walks[0].id);
  EXPECT_EQ(plan.walks[0].kind, WalkKind::full);
  EXPECT_FALSE(plan.walks[0].resumed);
  EXPECT_EQ(s.archive.walk(first.walks[0].id)->state, WalkState::abandoned);
  EXPECT_EQ(s.archive.last_run()->kind, HarvestMode::full);
  EXPECT_EQ(s.archive.message_count(), 100);  // the archive is kept
}

}  // namespace
}  // namespace loomhaven
