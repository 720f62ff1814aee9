// The posts' pictures saved into the account's picture folder: the largest size first and
// the next only when one fails, each picture once under the name of its best address, at
// most four downloads at once, nothing fetched that is on disk, and nothing more once the
// services are cancelled.
#include "export/post_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <thread>

#include "files/md5.h"
#include "source_fixtures.h"
#include "support/recording_sinks.h"
#include "support/scripted_http.h"

namespace loomhaven {
namespace {

using testing::ScriptedHttp;

// A picture host: every address answers its own body, except those failing_address()
// names, which fail as a refused request does.
HttpResponse picture_answer(const HttpRequest& r) {
  if (testing::failing_address(r.url)) throw HttpError("refused: " + r.url);
  return ScriptedHttp::ok("JPEG of " + r.url, "");
}

std::vector<std::string> urls_of(const ScriptedHttp& http) {
  std::vector<std::string> urls;
  for (const HttpRequest& r : http.requests()) urls.push_back(r.url);
  return urls;
}

// `count` posts of one distinct picture each.
std::vector<sources::Post> posts_with_pictures(int count) {
  std::vector<sources::Post> posts(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::string base = "https://pics.example/n" + std::to_string(i);
    posts[static_cast<std::size_t>(i)].tid = std::to_string(i);
    posts[static_cast<std::size_t>(i)].pictures = {
        testing::post_picture(base + "/l.jpg", base + "/b.jpg", base + "/m.jpg", "")};
  }
  return posts;
}

std::size_t files_in(const std::filesystem::path& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(PostPictureSources, TheSizesBestFirstOrTheThumbnailAndOnlyWebAddresses) {
  const testing::FixturePictures p;
  struct Case {
    const char* what;
    sources::PostPicture picture;
    std::string names_file;
    std::vector<std::string> fetched_from;
  } cases[] = {
      {"every size", p.saved, p.saved.largest, {p.saved.largest, p.saved.large, p.saved.medium}},
      {"a thumbnail alone", p.thumbnail_only, p.thumbnail_only.small, {p.thumbnail_only.small}},
      {"a best address that is no web address",
       p.not_web,
       "javascript:alert(1)",
       {p.not_web.large}},
      {"no web address at all", p.unfetchable, "file:///etc/passwd", {}},
      {"sizes that repeat",
       testing::post_picture("https://x/1", "https://x/1", "https://x/2", ""),
       "https://x/1",
       {"https://x/1", "https://x/2"}},
      {"nothing", testing::post_picture("", "", "", ""), "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(post_picture_address(c.picture), c.names_file) << c.what;
    EXPECT_EQ(post_picture_sources(c.picture), c.fetched_from) << c.what;
  }
}

TEST(SavePostPictures, LargestFirstTheNextSizeOnlyAfterAFailureEachPictureOnce) {
  testing::TempDir dir;
  testing::RecordingStatus status;
  ScriptedHttp http(picture_answer);
  const testing::FixturePictures p;
  const auto posts = testing::fixture_posts();
  const std::size_t missing = save_post_pictures(posts, testing::target_in(dir.path(), "全部说说"),
                                                 testing::fixture_services(http, status));
  EXPECT_EQ(missing, 1U) << "only the picture that no size gives";

  const std::vector<std::string> urls = urls_of(http);
  std::vector<std::string> sorted = urls;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> expected = {
      p.saved.largest, p.falls_back.largest, p.falls_back.large,     p.failing.largest,
      p.failing.large, p.failing.medium,     p.thumbnail_only.small, p.not_web.large};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected) << "the shared picture once, no thumbnail of a sized one, no other "
                                 "scheme";
  const auto before = [&urls](const std::string& a, const std::string& b) {
    return std::find(urls.begin(), urls.end(), a) < std::find(urls.begin(), urls.end(), b);
  };
  EXPECT_TRUE(before(p.falls_back.largest, p.falls_back.large));
  EXPECT_TRUE(before(p.failing.largest, p.failing.large));
  EXPECT_TRUE(before(p.failing.large, p.failing.medium));

  // Each under the name of its best address, with the body of the size that answered.
  const struct {
    const sources::PostPicture* picture;
    std::string body_from;
  } saved[] = {{&p.saved, p.saved.largest},
               {&p.falls_back, p.falls_back.large},
               {&p.thumbnail_only, p.thumbnail_only.small},
               {&p.not_web, p.not_web.large}};
  for (const auto& s : saved) {
    EXPECT_EQ(testing::read_file(testing::picture_file(dir.path(), *s.picture)),
              "JPEG of " + s.body_from);
  }
  EXPECT_EQ(files_in(dir.path() / "images"), 4U);
  // A fallback that worked is not an error; the picture no size gave is, once.
  EXPECT_EQ(status.messages(status::error),
            std::vector<std::string>{"refused: " + p.failing.medium});
  EXPECT_EQ(status.messages(status::info).size(), 4U);
}

TEST(SavePostPictures, APictureOnDiskIsNeverFetchedAgainAndTheProgressCountsOnlyTheRest) {
  testing::TempDir dir;
  testing::RecordingStatus status;
  ScriptedHttp http(picture_answer);
  const testing::FixturePictures p;
  testing::put_pictures(dir.path(), {p.saved, p.thumbnail_only});
  const auto written = testing::read_file(testing::picture_file(dir.path(), p.saved));
  std::vector<PictureProgress> told;
  std::vector<std::thread::id> threads;
  const auto services =
      testing::fixture_services(http, status, nullptr, [&](const PictureProgress& progress) {
        told.push_back(progress);
        threads.push_back(std::this_thread::get_id());
      });
  const auto target = testing::target_in(dir.path(), "全部说说");
  EXPECT_EQ(save_post_pictures(testing::fixture_posts(), target, services), 1U);
  for (const std::string& url : urls_of(http)) {
    EXPECT_NE(url, p.saved.largest);
    EXPECT_NE(url, p.thumbnail_only.small);
  }
  EXPECT_EQ(testing::read_file(testing::picture_file(dir.path(), p.saved)), written);
  // Before the first and after each of the three still to fetch, on the calling thread.
  ASSERT_EQ(told.size(), 4U);
  for (std::size_t i = 0; i < told.size(); ++i) {
    EXPECT_EQ(told[i].done, i);
    EXPECT_EQ(told[i].total, 3U);
    EXPECT_EQ(threads[i], std::this_thread::get_id());
  }
  EXPECT_EQ(told.back().missing, 1U);

  // Again: only the one still missing is asked for, at each of its sizes.
  const std::size_t asked = http.count();
  EXPECT_EQ(save_post_pictures(testing::fixture_posts(), target, services), 1U);
  EXPECT_EQ(http.count() - asked, 3U);
  EXPECT_EQ(SavedPostPictures(target).missing(testing::fixture_posts()), 1U);
}

TEST(SavePostPictures, AtMostFourDownloadsAtOnce) {
  testing::TempDir dir;
  testing::RecordingStatus status;
  std::mutex mutex;
  std::condition_variable changed;
  int in_flight = 0;
  int most = 0;
  // Each request waits until four are under way at once (or a while has passed), so that a
  // pool of fewer shows as fewer, and one of more as more.
  ScriptedHttp http([&](const HttpRequest& r) {
    std::unique_lock lock(mutex);
    most = std::max(most, ++in_flight);
    changed.notify_all();
    changed.wait_for(lock, std::chrono::seconds(2), [&] { return most >= 4; });
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    lock.lock();
    --in_flight;
    return ScriptedHttp::ok("JPEG of " + r.url, "");
  });
  const auto posts = posts_with_pictures(24);
  EXPECT_EQ(save_post_pictures(posts, testing::target_in(dir.path(), "全部说说"),
                               testing::fixture_services(http, status)),
            0U);
  EXPECT_EQ(http.count(), 24U);
  EXPECT_EQ(most, static_cast<int>(post_picture_downloads));
  EXPECT_EQ(files_in(dir.path() / "images"), 24U);
}

TEST(SavePostPictures, ACancellationAsksForNothingMoreAndKeepsWhatWasSaved) {
  {
    SCOPED_TRACE("raised by the first answer, among many pictures");
    testing::TempDir dir;
    testing::RecordingStatus status;
    Cancellation cancel;
    ScriptedHttp http([&](const HttpRequest& r) {
      cancel.cancel();
      return ScriptedHttp::ok("JPEG of " + r.url, "");
    });
    const std::size_t missing =
        save_post_pictures(posts_with_pictures(40), testing::target_in(dir.path(), "全部说说"),
                           testing::fixture_services(http, status, &cancel));
    // Only the downloads already under way when it was raised.
    EXPECT_LE(http.count(), post_picture_downloads);
    EXPECT_GE(http.count(), 1U);
    EXPECT_EQ(files_in(dir.path() / "images"), http.count()) << "what was saved stays";
    EXPECT_EQ(missing, 40U - http.count());
  }
  {
    SCOPED_TRACE("raised while the largest size fails: no smaller size is asked for");
    testing::TempDir dir;
    testing::RecordingStatus status;
    Cancellation cancel;
    ScriptedHttp http([&](const HttpRequest&) -> HttpResponse {
      cancel.cancel();
      throw HttpError("cancelled", HttpFailure::cancelled);
    });
    EXPECT_EQ(save_post_pictures(posts_with_pictures(1), testing::target_in(dir.path(), "全部说说"),
                                 testing::fixture_services(http, status, &cancel)),
              1U);
    EXPECT_EQ(http.count(), 1U);
  }
  {
    SCOPED_TRACE("raised before: nothing is asked for");
    testing::TempDir dir;
    testing::RecordingStatus status;
    Cancellation cancel;
    cancel.cancel();
    ScriptedHttp http(picture_answer);
    EXPECT_EQ(save_post_pictures(posts_with_pictures(5), testing::target_in(dir.path(), "全部说说"),
                                 testing::fixture_services(http, status, &cancel)),
              5U);
    EXPECT_EQ(http.count(), 0U);
  }
}

TEST(SavePostPictures, NothingIsAskedForWithoutAnOutputFolderOrAClient) {
  testing::RecordingStatus status;
  ScriptedHttp http(picture_answer);
  ExportTarget nowhere = testing::target_in("", "全部说说");
  EXPECT_EQ(save_post_pictures(testing::fixture_posts(), nowhere,
                               testing::fixture_services(http, status)),
            0U);
  EXPECT_EQ(http.count(), 0U);

  testing::TempDir dir;
  const Endpoints endpoints = testing::fixture_endpoints();
  const ExportServices offline{nullptr, endpoints, status};
  EXPECT_EQ(save_post_pictures(testing::fixture_posts(), testing::target_in(dir.path(), "全部说说"),
                               offline),
            5U)
      << "every picture that could be fetched stays missing";
  EXPECT_TRUE(status.reports().empty());
}

}  // namespace
}  // namespace loomhaven
