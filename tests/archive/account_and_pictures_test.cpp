// The account, avatars, pictures and runs the archive keeps beside the messages.
#include <gtest/gtest.h>

#include "archive_fixtures.h"

namespace loomhaven {
namespace {

using testing::ArchiveAt;

TEST(ArchiveRecords, AccountAndAvatarsSurviveReopening) {
  ArchiveAt a;
  EXPECT_FALSE(a.archive->account());
  // The account is first known by its uin alone. The second call fills in the nickname on the same
  // account, which is what the reopened archive must show.
  a.archive->set_account("12345", std::nullopt);
  a.archive->set_account("12345", "小明");
  // The length is given because the bytes hold NULs: built from the literal alone, the string
  // would stop after the first 8 of its 16 bytes.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);  // bytes, NUL included
  a.archive->set_account_avatar(png, DateTime{2024, 5, 20, 12, 0, 1});
  a.archive->set_person_avatar("10001", "jpeg bytes", DateTime{2024, 5, 20, 12, 0, 2});
  const auto path = a.archive->path();
  // The first connection is closed here, so what is read below can only come from the file.
  a.archive.reset();

  Archive reopened(path);
  const auto account = reopened.account();
  ASSERT_TRUE(account);
  EXPECT_EQ(account->uin, "12345");
  EXPECT_EQ(account->nickname, "小明");
  EXPECT_EQ(account->avatar, png);
  EXPECT_EQ(account->avatar_fetched_at, (DateTime{2024, 5, 20, 12, 0, 1}));
  EXPECT_EQ(reopened.person_avatar("10001"), "jpeg bytes");
  EXPECT_FALSE(reopened.person_avatar("10002"));
}

TEST(ArchiveRecords, APictureIsRecordedOnceWithItsLatestOutcome) {
  ArchiveAt a;
  // The quotes in the address would end an SQL string early if it were pasted into a statement.
  const std::string address = "http://p.test/a.jpg?x=1&y='2'";
  EXPECT_FALSE(a.archive->picture(address));
  // Same address twice, failed and then saved: one record remains, with attempts at 2, saved true
  // and the later time.
  a.archive->record_picture(address, "0cc175b9.jpg", false, DateTime{2024, 5, 20, 12, 0, 0});
  a.archive->record_picture(address, "0cc175b9.jpg", true, DateTime{2024, 5, 21, 12, 0, 0});
  const auto picture = a.archive->picture(address);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(picture->saved);
  EXPECT_EQ(picture->attempts, 2);
  EXPECT_EQ(picture->file, "0cc175b9.jpg");
  EXPECT_EQ(picture->fetched_at, (DateTime{2024, 5, 21, 12, 0, 0}));
}

TEST(ArchiveRecords, RunsAndWalksKeepTheirOutcome) {
  ArchiveAt a;
  a.commit(0, testing::numbered_items(0, 5));
  // Ending a run does not finish its walk. The cancelled run leaves the walk open for a later run
  // to carry on.
  a.archive->end_run(a.run, HarvestOutcome::cancelled, DateTime{2024, 5, 20, 12, 3, 0});
  EXPECT_EQ(a.archive->open_walks().size(), 1u);
  EXPECT_FALSE(a.archive->has_complete_walk());

  // Only a.run changes here; a.walk is still the full walk begun by the first run.
  a.next_run();
  a.archive->finish_walk(a.walk, a.run, WalkState::complete);
  // A run killed before it ended keeps no outcome.
  a.next_walk(WalkKind::update);
  // The three runs come from the fixture's constructor, next_run and next_walk, in that order.
  const auto runs = a.archive->runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].outcome, HarvestOutcome::cancelled);
  EXPECT_EQ(runs[0].ended, (DateTime{2024, 5, 20, 12, 3, 0}));
  EXPECT_EQ(runs[0].pages, 1);
  EXPECT_EQ(runs[0].new_items, 5);
  EXPECT_FALSE(runs[2].outcome);
  EXPECT_FALSE(runs[2].ended);
  EXPECT_TRUE(a.archive->has_complete_walk());
  // The full walk is complete by now, so the update walk is the only one open.
  const auto open = a.archive->open_walks();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].kind, WalkKind::update);
  // The update stops at what was held when it began: the top item and its time.
  EXPECT_EQ(open[0].stop_time, DateTime::make(2024, 5, 20, 8, 0));
  ASSERT_TRUE(open[0].stop_message);
  EXPECT_EQ(a.archive->walks()[0].state, WalkState::complete);
}

}  // namespace
}  // namespace loomhaven
