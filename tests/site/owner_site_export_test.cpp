// The site as an export, with the owner's lists: it saves the posts' pictures itself (the
// site may be the only export asked for) and the avatars of the guestbook's writers, counts
// what it could not save, shows the lists an archive walked with the archive's figures, and
// leaves no page behind of a list it no longer shows.
#include <gtest/gtest.h>

#include <set>

#include "archive/archive_fixtures.h"
#include "archive/source_store.h"
#include "files/picture_name.h"
#include "owner_fixture.h"
#include "site/archive_site.h"
#include "site/site_assets.h"
#include "site/site_export.h"
#include "site/site_writer.h"
#include "site_fixture.h"
#include "support/recording_sinks.h"
#include "support/scripted_http.h"

namespace loomhaven::site {
namespace {

using loomhaven::testing::failing_address;
using loomhaven::testing::FixturePictures;
using loomhaven::testing::RecordingStatus;
using loomhaven::testing::ScriptedHttp;

ScriptedHttp pictures_served() {
  return ScriptedHttp([](const HttpRequest& r) {
    if (failing_address(r.url)) throw HttpError("refused: " + r.url);
    return ScriptedHttp::ok("JPEG of " + r.url, "");
  });
}

std::set<std::string> urls(const ScriptedHttp& http) {
  std::set<std::string> out;
  for (const HttpRequest& r : http.requests()) out.insert(r.url);
  return out;
}

TEST(ExportSiteOwnerLists, SavesThePostsPicturesAndTheWritersAvatarsItselfAndCountsWhatItMissed) {
  testing::TempDir dir;
  const Endpoints endpoints = loomhaven::testing::fixture_endpoints();
  auto http = pictures_served();
  RecordingStatus status;
  const ExportResult result =
      write_site_export(testing::small_lists(), dir.str(), ExportServices{&http, endpoints, status},
                        {}, loomhaven::testing::fixture_source_lists());
  ASSERT_TRUE(result.succeeded()) << result.failure_text();

  const FixturePictures pictures;
  for (const auto* picture :
       {&pictures.saved, &pictures.falls_back, &pictures.thumbnail_only, &pictures.not_web}) {
    SCOPED_TRACE(picture->best_address());
    EXPECT_TRUE(
        std::filesystem::is_regular_file(loomhaven::testing::picture_file(dir.path(), *picture)));
    EXPECT_NE(testing::read_file(dir.path() / "site" / "posts" / "2024-05.html")
                  .find("../../images/" + picture_file_name(picture->best_address())),
              std::string::npos);
  }
  // No size of one picture answers; nothing that is no web address is asked for.
  EXPECT_EQ(result.pictures_missing, 1U);
  for (const std::string& url : urls(http)) {
    EXPECT_TRUE(url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) << url;
  }
  EXPECT_TRUE(urls(http).contains(endpoints.avatar_url("666")));
  EXPECT_EQ(testing::read_file(dir.path() / "avatars" / "666.jpg"),
            "JPEG of " + endpoints.avatar_url("666"));

  // Again: only the picture still missing is asked for.
  auto again = pictures_served();
  RecordingStatus second;
  write_site_export(testing::small_lists(), dir.str(), ExportServices{&again, endpoints, second},
                    {}, loomhaven::testing::fixture_source_lists());
  EXPECT_EQ(urls(again), (std::set<std::string>{pictures.failing.largest, pictures.failing.large,
                                                pictures.failing.medium}));
}

TEST(ExportSiteOwnerLists, OfflineItRequestsNothingAndShowsThePicturesAsMissing) {
  testing::TempDir dir;
  const Endpoints endpoints = loomhaven::testing::fixture_endpoints();
  RecordingStatus status;
  const ExportResult result = write_site_export(testing::small_lists(), dir.str(),
                                                ExportServices{nullptr, endpoints, status}, {},
                                                loomhaven::testing::fixture_source_lists());
  ASSERT_TRUE(result.succeeded());
  EXPECT_EQ(result.pictures_missing, 0U);
  const std::string page = testing::read_file(dir.path() / "site" / "posts" / "2024-05.html");
  std::size_t missing = 0;
  for (std::size_t at = page.find("图片未保存到本地"); at != std::string::npos;
       at = page.find("图片未保存到本地", at + 1)) {
    ++missing;
  }
  EXPECT_EQ(missing, 6U);
  EXPECT_EQ(page.find("../../images/"), std::string::npos);
}

// An archive that walked the post list and never the guestbook: the site shows the one,
// measured against the count the walk learnt, and nothing of the other.
TEST(ExportSiteOwnerLists, FromAnArchiveItShowsTheListsItWalkedWithTheirFigures) {
  loomhaven::testing::ArchiveAt at;
  at.archive->set_account("12345", "Ann");
  SourceStore store(*at.archive, at.run);
  const SourceWalk walk = store.begin_walk(sources::SourceKey::posts, true);
  sources::PostListPage page;
  page.head.kind = sources::ListAnswerKind::rows;
  page.head.total = 5;
  page.posts = loomhaven::testing::fixture_posts();
  page.rows = page.posts.size();
  store.put_page(walk, static_cast<std::int64_t>(page.rows), page, std::nullopt);
  store.end_walk(walk, false);

  const std::filesystem::path folder = at.dir.path() / "12345";
  RecordingStatus status;
  const Endpoints& endpoints = loomhaven::testing::test_endpoints();
  export_site_from_archive(*at.archive, folder.string(),
                           ExportServices{nullptr, endpoints, status});
  EXPECT_TRUE(status.messages(status::error).empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "site" / "posts" / "2024-05.html"));
  EXPECT_FALSE(std::filesystem::exists(folder / "site" / "guestbook"));
  const std::string index = testing::read_file(folder / "site" / "index.html");
  EXPECT_NE(
      index.find("全部说说：已备份 3 条，服务端共 5 条<span class=\"short\">，缺 2 条</span>"),
      std::string::npos);
  EXPECT_EQ(index.find("留言板"), std::string::npos);
}

// The lists gone again (an export from elsewhere, a list left out): their pages go, the
// style sheet is the feed's alone, and the site is what a site that never showed them is.
TEST(ExportSiteOwnerLists, ListsNoLongerThereLeaveNoPageBehind) {
  testing::TempDir dir;
  SiteInput input = testing::fixture_input(dir.path());
  input.owner = testing::owner_lists_on_disk(dir.path());
  write_site(input, dir.path());
  ASSERT_TRUE(std::filesystem::is_regular_file(dir.path() / "site" / "posts" / "2024-05.html"));
  input.owner = {};
  const SiteWriteReport update = write_site(input, dir.path());
  const std::set<std::string> removed(update.removed.begin(), update.removed.end());
  EXPECT_EQ(removed,
            (std::set<std::string>{"posts/2024-05.html", "posts/2024-04.html", "posts/2024-03.html",
                                   "posts/undated.html", "guestbook/2023-12.html",
                                   "guestbook/2023-06.html", "guestbook/undated.html"}));
  EXPECT_EQ(testing::read_file(dir.path() / "site" / "assets" / "site.css"), std::string{site_css});

  testing::TempDir fresh;
  testing::fixture_input(fresh.path());
  write_site(input, fresh.path());
  std::set<std::string> fresh_files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(fresh.path() / "site")) {
    if (!e.is_regular_file()) continue;
    const auto relative = std::filesystem::relative(e.path(), fresh.path());
    fresh_files.insert(relative.string());
    EXPECT_EQ(testing::read_file(dir.path() / relative), testing::read_file(e.path())) << relative;
  }
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path() / "site")) {
    if (e.is_regular_file()) {
      EXPECT_TRUE(fresh_files.contains(std::filesystem::relative(e.path(), dir.path()).string()))
          << e.path();
    }
  }
  EXPECT_FALSE(std::filesystem::exists(fresh.path() / "site" / "posts"));
}

}  // namespace
}  // namespace loomhaven::site
