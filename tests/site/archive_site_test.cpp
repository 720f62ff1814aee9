/*
 * Exports one feed twice, from an archive and from lists held in memory, and expects the same site
 * files with the same bytes. The five items of feed() are committed to the archive and also put
 * into a SessionState, which clean_content must sort into lists before its snapshot is exported.
 * Both exports get a null HTTP client, so avatars come from the archive on one side and from files
 * written beforehand on the other. A last test covers an archive that has items but no account.
 */
#include <gtest/gtest.h>

#include "archive/archive_fixtures.h"
#include "harvest/post_processing.h"
#include "site/archive_site.h"
#include "site_fixture.h"
#include "support/recording_sinks.h"

namespace loomhaven::site {
namespace {

using loomhaven::testing::ArchiveAt;
using loomhaven::testing::feed_item;
using loomhaven::testing::ItemSpec;
using loomhaven::testing::RecordingStatus;

// Five items, newest first, by three people. Two of Ann's three posts have the same text at
// different times, so the feed also exercises the handling of repeated posts.
std::vector<FeedItem> feed() {
  std::vector<FeedItem> items;
  auto add = [&items](std::string uin, std::string name, std::string time, std::string content,
                      std::optional<std::string> picture = std::nullopt) {
    ItemSpec spec;
    spec.uin = std::move(uin);
    spec.name = std::move(name);
    spec.time_text = std::move(time);
    spec.content = std::move(content);
    spec.picture = std::move(picture);
    items.push_back(feed_item(spec));
  };
  add("12345", "Ann", "2024年5月1日 08:00", "Ann ：五月的说说", "http://pics.example/a.jpg");
  add("10001", "小红", "2024年4月3日 09:00", "小红 给 Ann 留言：你好");
  add("12345", "Ann", "2023年12月31日 23:00", "Ann ：年末");
  add("10002", "阿明", "2023年6月1日 10:00", "阿明 转发 一篇文章");
  add("12345", "Ann", "2023年1月1日 00:00", "Ann ：年末");  // the same text again
  return items;
}

// Keys are relative to the folder, so trees under different roots can be compared. Folders
// themselves are left out. A missing folder makes the iterator throw, so two absent sites cannot
// pass as equal.
std::map<std::filesystem::path, std::string> files_below(const std::filesystem::path& folder) {
  std::map<std::filesystem::path, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    if (e.is_regular_file()) {
      files[std::filesystem::relative(e.path(), folder)] = testing::read_file(e.path());
    }
  }
  return files;
}

// The site of an archive is the site of one harvest of the same feed, with the avatars
// the archive keeps, and nothing requested.
TEST(ArchiveSite, IsTheSiteOfTheSameFeedHarvestedOnceWithTheKeptAvatars) {
  ArchiveAt at;
  // Without this call the export is refused, as the last test shows.
  at.archive->set_account("12345", "Ann");
  at.archive->set_account_avatar("Ann's avatar", DateTime{2024, 5, 20, 12, 0, 0, 0});
  at.archive->set_person_avatar("10001", "小红's avatar", DateTime{2024, 5, 20, 12, 0, 0, 0});
  const std::vector<FeedItem> items = feed();
  at.commit(0, items);
  const std::filesystem::path from_archive = at.dir.path() / "12345";
  RecordingStatus status;
  const Endpoints endpoints = loomhaven::testing::test_endpoints();
  export_site_from_archive(*at.archive, from_archive.string(),
                           ExportServices{nullptr, endpoints, status});
  EXPECT_TRUE(status.messages(status::error).empty()) << status.messages(status::error)[0];
  EXPECT_EQ(testing::read_file(from_archive / "avatars" / "12345.jpg"), "Ann's avatar");
  EXPECT_EQ(testing::read_file(from_archive / "avatars" / "10001.jpg"), "小红's avatar");
  // No avatar was stored for 10002, and with a null client none can be fetched, so no file may
  // appear.
  EXPECT_FALSE(std::filesystem::exists(from_archive / "avatars" / "10002.jpg"));

  // One harvest of the same feed, post-processed in memory.
  testing::TempDir once;
  SessionState state;
  state.set_login_user(
      std::make_shared<User>("12345", "Ann", loomhaven::testing::test_endpoints()));
  for (const FeedItem& item : items) {
    state.all_messages.push_back(item.message);
    if (item.message->user) state.friends.push_back(item.message->user);
  }
  clean_content(state, status);
  // Ann wrote three of the five items and two share their text, so one is dropped: 3 - 1 = 2.
  ASSERT_EQ(state.user_says.size(), 2U);
  std::filesystem::create_directories(once.path() / "avatars");
  // Written before the export, since this call gets neither a client nor a source of kept avatars.
  // There is no file for 10002, to match the archive side.
  testing::write_file(once.path() / "avatars" / "12345.jpg", "Ann's avatar");
  testing::write_file(once.path() / "avatars" / "10001.jpg", "小红's avatar");
  export_site(state.snapshot(), once.str(), ExportServices{nullptr, endpoints, status});

  // Compares only the site folders; the avatar files were checked one by one above.
  EXPECT_EQ(files_below(from_archive / "site"), files_below(once.path() / "site"));
}

TEST(ArchiveSite, AnArchiveWithoutAccountIsRefusedWithAReport) {
  ArchiveAt at;
  // Items are committed but no account is set, so the refusal comes from the missing account and
  // not from an empty archive.
  at.commit(0, feed());
  RecordingStatus status;
  const Endpoints endpoints = loomhaven::testing::test_endpoints();
  export_site_from_archive(*at.archive, (at.dir.path() / "12345").string(),
                           ExportServices{nullptr, endpoints, status});
  EXPECT_EQ(status.messages(status::error),
            (std::vector<std::string>{"导出失败 备份里没有账号信息"}));
  EXPECT_FALSE(std::filesystem::exists(at.dir.path() / "12345" / "site"));
}

}  // namespace
}  // namespace loomhaven::site
