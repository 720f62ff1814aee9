// A harvest writing on its thread while the window reads the same archive on another, each
// through its own connection.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "archive/archive_statistics.h"
#include "archive_fixtures.h"

namespace loomhaven {
namespace {

using testing::numbered_items;

TEST(ArchiveThreads, AReaderSeesWholePagesWhileTheHarvestWrites) {
  testing::TempDir dir;
  const auto file = Archive::file_in(dir.path());
  Archive writer(file);
  writer.set_account("12345", "小明");
  const auto run = writer.begin_run(HarvestMode::first, DateTime{2024, 5, 20, 12, 0, 0});
  const auto walk = writer.start_walk(WalkKind::full, run).id;

  constexpr int pages = 20;
  constexpr int per_page = 25;
  std::atomic<bool> done{false};
  std::vector<std::int64_t> seen;
  std::thread reader([&] {
    Archive archive(file);  // this process already holds the lock: it is shared
    while (!done.load()) {
      const auto stats = archive_statistics(archive, testing::test_endpoints());
      seen.push_back(stats.stored_items);
    }
  });
  for (int page = 0; page < pages; ++page) {
    const auto items = numbered_items(page * per_page, per_page);
    writer.commit_page(PageToCommit{walk, run, page * per_page, (page + 1) * per_page, &items});
  }
  done.store(true);
  reader.join();
  ASSERT_FALSE(seen.empty());
  for (const auto count : seen) EXPECT_EQ(count % per_page, 0) << count;  // never half a page
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(writer.message_count(), pages * per_page);
}

}  // namespace
}  // namespace loomhaven
