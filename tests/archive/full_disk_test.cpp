// A disk that fills up in the middle of a page loses that page and nothing else; in the
// middle of a harvest it ends the harvest, which the next one resumes.
#include <gtest/gtest.h>

#include "archive/sqlite_db.h"
#include "archive_fixtures.h"
#include "harvest_fixture.h"
#include "support/failing_vfs.h"

namespace loomhaven {
namespace {

namespace fs = std::filesystem;
using testing::FailingVfs;
using testing::numbered_items;
using testing::TempDir;

// Items with long texts, so that one page spans many database pages.
std::vector<FeedItem> heavy_page(int first) {
  auto items = numbered_items(first, 100);
  for (auto& item : items) *item.message->content += std::string(2000, 'x');
  return items;
}

struct Held {
  std::int64_t messages;
  std::int64_t next_offset;
  std::int64_t pages;
  bool operator==(const Held&) const = default;
};

// What a fresh connection finds, the way the next harvest would open the archive.
Held held_in(const fs::path& file) {
  Archive archive(file);
  const WalkInfo walk = archive.walks().at(0);
  auto check = archive.database().prepare("PRAGMA integrity_check");
  check.step();
  EXPECT_EQ(check.text(0), "ok");
  return Held{archive.message_count(), walk.next_offset, walk.pages};
}

TEST(FullDisk, AWriteFailingAnywhereInAPageLosesThatPageOnly) {
  FailingVfs::install();
  TempDir dir;
  const fs::path file = Archive::file_in(dir.path());
  std::int64_t run = 0;
  std::int64_t walk = 0;
  {
    Archive archive(file);
    run = archive.begin_run(HarvestMode::first, DateTime{2024, 5, 20, 12, 0, 0});
    walk = archive.start_walk(WalkKind::full, run).id;
    const auto page = heavy_page(0);
    archive.commit_page(PageToCommit{walk, run, 0, 100, &page});
  }
  const Held before{100, 100, 1};
  ASSERT_EQ(held_in(file), before);

  // The second page, with the disk full after 0, 1, 2, ... writes, until it fits.
  const auto page = heavy_page(100);
  ArchiveOptions options;
  options.vfs = FailingVfs::name;
  int failures = 0;
  for (long budget = 0;; ++budget) {
    bool committed = false;
    {
      Archive archive(file, options);
      FailingVfs::set_budget(budget);
      try {
        archive.commit_page(PageToCommit{walk, run, 100, 200, &page});
        committed = true;
      } catch (const ArchiveError& e) {
        ++failures;
        EXPECT_EQ(e.fault(), ArchiveFault::disk_full) << "budget " << budget << ": " << e.what();
        EXPECT_NE(std::string(e.what()).find("磁盘空间不足"), std::string::npos);
      }
      FailingVfs::set_budget(-1);
    }
    if (committed) {
      EXPECT_EQ(held_in(file), (Held{200, 200, 2}));
      break;
    }
    ASSERT_EQ(held_in(file), before) << "budget " << budget;
    ASSERT_LT(budget, 10000) << "the page never fitted";
  }
  // The page took many writes: the failure was tried at every one of them.
  EXPECT_GT(failures, 20);
}

// The same with the kernel's own refusal: a file-size limit that even root cannot pass.
TEST(FullDisk, AFileSizeLimitMidPageLosesThatPageOnly) {
  TempDir dir;
  const fs::path file = Archive::file_in(dir.path());
  {
    Archive archive(file);
    const auto run = archive.begin_run(HarvestMode::first, DateTime{2024, 5, 20, 12, 0, 0});
    const auto walk = archive.start_walk(WalkKind::full, run).id;
    const auto first = heavy_page(0);
    archive.commit_page(PageToCommit{walk, run, 0, 100, &first});
    const auto second = heavy_page(100);
    {
      const testing::FileSizeLimit limit(fs::file_size(file) + 64 * 1024);
      EXPECT_THROW(archive.commit_page(PageToCommit{walk, run, 100, 200, &second}), ArchiveError);
    }
  }
  EXPECT_EQ(held_in(file), (Held{100, 100, 1}));
}

// Through the harvest: the disk full for a moment at one write of the second page, a later
// write each time. Each harvest ends there as failed, with the archive's words, having
// asked for nothing more; the archive holds the first page whole and the run as failed;
// the next harvest resumes it without the probe, until the page fits and the files are
// those of an uninterrupted harvest.
TEST(FullDisk, APageTheArchiveCannotKeepEndsTheHarvestAndTheNextOneResumes) {
  const FailingVfs::AsDefault failing_disk;
  TempDir dir;
  fakeqzone::Options options;
  options.items = 201;  // pages at 0, 100 and 200
  options.seed = 11;
  options.repeats = true;
  testing::FakeAccount account(options);
  ASSERT_EQ(account.harvest(dir.path() / "whole").outcome, HarvestOutcome::complete);
  const auto whole = account.exports(dir.path() / "whole-files");
  const fs::path base = dir.path() / "seq";
  const fs::path file = Archive::file_in(base / "123456789");
  const std::string not_kept = "磁盘空间不足：本页未写入存档，已保存的内容不受影响";

  int failures = 0;
  for (long budget = 0;; ++budget) {
    SCOPED_TRACE("budget " + std::to_string(budget));
    // The write fails once the second page is asked for; none fails from the third on.
    int page_requests = 0;
    account.http.before = [&page_requests, budget](const HttpRequest& request) {
      if (!testing::is_feed_page_request(request)) return;
      if (++page_requests == 2) FailingVfs::fail_one_write_after(budget);
      if (page_requests == 3) FailingVfs::set_budget(-1);
    };
    const long failed_before = FailingVfs::writes_failed();
    const HarvestEnd end = account.harvest(base);
    account.http.before = nullptr;
    FailingVfs::set_budget(-1);
    ASSERT_EQ(account.recorder->begins.size(), 1U);
    if (budget > 0) {
      EXPECT_EQ(account.recorder->begins[0].mode, HarvestMode::resume);
      EXPECT_EQ(account.recorder->probes(), 0);
    }
    if (FailingVfs::writes_failed() == failed_before) {
      // Past the page's last write: the page was kept.
      EXPECT_EQ(end.outcome, HarvestOutcome::complete);
      break;
    }
    ++failures;
    EXPECT_EQ(end.outcome, HarvestOutcome::failed);
    EXPECT_EQ(end.error, not_kept);
    EXPECT_EQ(account.recorder->outcome(), HarvestOutcome::failed);
    EXPECT_TRUE(account.status->contains("获取消息时发生错误: " + not_kept, "ERROR"));
    EXPECT_EQ(account.feed_page_requests(), 2U) << "nothing asked after the page not kept";
    const Held held = held_in(file);
    EXPECT_EQ(held.messages, 100);
    EXPECT_EQ(held.next_offset, 100);
    EXPECT_EQ(Archive(file).last_run()->outcome, HarvestOutcome::failed);
    ASSERT_LT(budget, 10000) << "the page never fitted";
  }
  // The page took many writes: the failure was tried at every one of them.
  EXPECT_GT(failures, 20);
  EXPECT_EQ(account.exports(dir.path() / "seq-files"), whole);
}

}  // namespace
}  // namespace loomhaven
