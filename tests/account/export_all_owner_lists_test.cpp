// The export of everything with the owner's posts and guestbook: their files come after the
// feed's lists and before the site, which shows them too, counted in the steps, the feed's
// files stay byte for byte as they were, and an archive that holds no such lists (an earlier
// version's, or none) adds nothing.
#include <gtest/gtest.h>

#include <map>

#include "account/export_all.h"
#include "archive/held_source_lists.h"
#include "archive/source_store.h"
#include "export/source_fixtures.h"
#include "site/site_fixture.h"
#include "support/recording_sinks.h"
#include "support/scripted_http.h"
#include "support/workbook_reader.h"

namespace loomhaven {
namespace {

using testing::ScriptedHttp;

HttpResponse picture_answer(const HttpRequest& r) {
  if (testing::failing_address(r.url)) throw HttpError("refused: " + r.url);
  return ScriptedHttp::ok("JPEG of " + r.url, "");
}

struct ExportRun {
  ExportAllResult result;
  std::vector<ExportAllStep> steps;
  testing::RecordingStatus status;
};

void export_into(const std::filesystem::path& folder, const sources::SourceLists& owner_lists,
                 ExportRun& run, const ExportAllPlan& plan = {}) {
  StateSnapshot lists = site::testing::small_lists();
  lists.save_path = folder.string();
  ScriptedHttp http(picture_answer);
  const Endpoints endpoints = testing::fixture_endpoints();
  run.result = export_all(
      lists, owner_lists, plan, ExportServices{&http, endpoints, run.status, nullptr}, {},
      ExportAllFollowers{.step = [&run](const ExportAllStep& step) { run.steps.push_back(step); }});
  report_export_all(run.result, run.status);
}

// Every file below `folder` by its path inside it, with what it holds: the bytes, or for a
// workbook (whose inside records when it was made) its cells as an independent reader
// reads them.
std::map<std::string, std::string> contents(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = std::filesystem::relative(entry.path(), folder).string();
    files[name] = entry.path().extension() == ".xlsx" ? testing::workbook_as_read(entry.path())
                                                      : testing::read_file(entry.path());
  }
  return files;
}

std::vector<std::string> labels(const ExportRun& run) {
  std::vector<std::string> out;
  for (const ExportAllStep& step : run.steps) out.push_back(step.label);
  return out;
}

TEST(ExportAllOwnerLists, AfterTheFeedsListsBeforeTheSiteAndTheFeedsFilesUnchanged) {
  testing::TempDir without;
  testing::TempDir with;
  ExportRun before;
  ExportRun after;
  export_into(without.path(), {}, before);
  export_into(with.path(), testing::fixture_source_lists(), after);

  // The steps: the feed's lists as before, then the two lists in every format, then the site.
  std::vector<std::string> expected = labels(before);
  ASSERT_FALSE(expected.empty());
  ASSERT_EQ(expected.back(), "离线网站");
  expected.pop_back();
  for (const char* list : {"全部说说", "留言板"}) {
    for (const char* format : {"JSON", "Excel", "Markdown", "HTML"}) {
      expected.push_back(std::string{list} + " " + format);
    }
  }
  expected.emplace_back("离线网站");
  EXPECT_EQ(labels(after), expected);
  for (std::size_t i = 0; i < after.steps.size(); ++i) {
    EXPECT_EQ(after.steps[i].number, i + 1);
    EXPECT_EQ(after.steps[i].total, expected.size());
  }

  // Every file of the run without them, byte for byte, but the site's, which shows them
  // now; and the eight files beside them.
  const auto old_files = contents(without.path());
  const auto new_files = contents(with.path());
  ASSERT_GT(old_files.size(), 20U);
  const auto in_site = [](const std::string& name) { return name.rfind("site/", 0) == 0; };
  for (const auto& [name, content] : old_files) {
    const auto found = new_files.find(name);
    ASSERT_NE(found, new_files.end()) << name;
    if (!in_site(name)) {
      EXPECT_EQ(found->second, content) << name;
    }
  }
  std::set<std::string> added;
  for (const auto& [name, content] : new_files) {
    if (!old_files.contains(name) && name.rfind("images/", 0) != 0 && !in_site(name)) {
      added.insert(name);
    }
  }
  for (const char* page : {"site/posts/2024-05.html", "site/guestbook/2023-12.html"}) {
    EXPECT_TRUE(new_files.contains(page)) << page;
  }
  // The avatar of the one guestbook writer met nowhere in the feed, which the site shows.
  EXPECT_EQ(added,
            (std::set<std::string>{
                "12345_全部说说_data.json", "12345_全部说说_data.xlsx", "12345_全部说说_data.md",
                "12345_全部说说_data.html", "12345_留言板_data.json", "12345_留言板_data.xlsx",
                "12345_留言板_data.md", "12345_留言板_data.html", "avatars/666.jpg"}));
  EXPECT_EQ(after.result.files.size(), before.result.files.size() + 8);
  EXPECT_TRUE(after.result.succeeded());

  // The posts' picture that no size gives is counted beside the feed's, in the one report.
  EXPECT_EQ(before.result.pictures_missing, 0U);
  EXPECT_EQ(after.result.pictures_missing, 1U);
  const auto errors = after.status.messages(status::error);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), "全部导出完成：" + std::to_string(after.result.files.size()) +
                               " 个文件，请查看 " + with.str() + "；" +
                               "有 1 张图片未能保存，再次导出时会重新下载");
}

TEST(ExportAllOwnerLists, OnlyTheFormatsOfThePlanAndNoSiteWhenNotAsked) {
  testing::TempDir dir;
  ExportRun run;
  export_into(dir.path(), testing::fixture_source_lists(), run,
              ExportAllPlan{{ExportFormat::json}, false});
  const auto steps = labels(run);
  ASSERT_GE(steps.size(), 2U);
  EXPECT_EQ(steps[steps.size() - 2], "全部说说 JSON");
  EXPECT_EQ(steps.back(), "留言板 JSON");
  EXPECT_EQ(run.result.files.size(), steps.size());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "site"));
}

// `--formats site`: no file of the lists is written, and the site saves the posts' pictures
// itself, told to the followers as the posts' own files tell theirs.
TEST(ExportAllOwnerLists, TheSiteAloneSavesThePostsPicturesAndCountsWhatItMissed) {
  testing::TempDir dir;
  StateSnapshot lists = site::testing::small_lists();
  lists.save_path = dir.str();
  ScriptedHttp http(picture_answer);
  const Endpoints endpoints = testing::fixture_endpoints();
  testing::RecordingStatus status;
  std::vector<std::string> steps;
  std::vector<std::pair<std::string, PictureProgress>> progress;
  const ExportAllResult result = export_all(
      lists, testing::fixture_source_lists(), ExportAllPlan{{}, true},
      ExportServices{&http, endpoints, status, nullptr}, {},
      ExportAllFollowers{
          .step = [&steps](const ExportAllStep& step) { steps.push_back(step.label); },
          .pictures = [&progress](std::string_view title,
                                  const PictureProgress& p) { progress.emplace_back(title, p); }});
  EXPECT_EQ(steps, std::vector<std::string>{"离线网站"});
  EXPECT_TRUE(result.succeeded());
  EXPECT_EQ(result.files, std::vector<std::string>{(dir.path() / "site" / "index.html").string()});
  const testing::FixturePictures pictures;
  EXPECT_TRUE(std::filesystem::is_regular_file(testing::picture_file(dir.path(), pictures.saved)));
  EXPECT_EQ(result.pictures_missing, 1U);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back().first, "全部说说");
  EXPECT_EQ(progress.back().second.done, progress.back().second.total);
  EXPECT_EQ(progress.back().second.missing, 1U);
}

// An archive filled through its store as a harvest fills it.
class HeldSourceListsTest : public ::testing::Test {
 protected:
  void walk_posts(std::vector<sources::Post> posts) {
    SourceStore store(archive, run());
    const SourceWalk walk = store.begin_walk(sources::SourceKey::posts, true);
    sources::PostListPage page;
    page.head.kind = sources::ListAnswerKind::rows;
    page.head.total = static_cast<std::int64_t>(posts.size());
    page.rows = posts.size();
    page.posts = std::move(posts);
    store.put_page(walk, static_cast<std::int64_t>(page.rows), page, std::nullopt);
    store.end_walk(walk, true);
  }
  void walk_guestbook(std::vector<sources::GuestbookMessage> messages) {
    SourceStore store(archive, run());
    const SourceWalk walk = store.begin_walk(sources::SourceKey::guestbook, true);
    sources::GuestbookPage page;
    page.head.kind = sources::ListAnswerKind::rows;
    page.head.total = static_cast<std::int64_t>(messages.size());
    page.rows = messages.size();
    page.messages = std::move(messages);
    store.put_page(walk, static_cast<std::int64_t>(page.rows), page, std::nullopt);
    store.end_walk(walk, true);
  }
  std::int64_t run() { return archive.begin_run(HarvestMode::first, DateTime{2024, 5, 1}); }

  testing::TempDir dir;
  Archive archive{Archive::file_in(dir.path())};
};

TEST_F(HeldSourceListsTest, AListNeverWalkedIsAbsentAWalkedOneNewestFirst) {
  EXPECT_TRUE(held_source_lists(archive).empty());
  auto posts = testing::fixture_posts();
  std::swap(posts[0], posts[1]);  // as a page might bring them
  posts[2].created = 1600000000;  // a time the archive can order by
  walk_posts(posts);
  const sources::SourceLists held = held_source_lists(archive);
  ASSERT_TRUE(held.posts.has_value());
  EXPECT_FALSE(held.guestbook.has_value()) << "the guestbook was never walked";
  std::vector<std::string> order;
  for (const sources::Post& p : *held.posts) order.push_back(p.tid);
  EXPECT_EQ(order, (std::vector<std::string>{"p1", "p2", "p3"}));
  EXPECT_EQ(held.posts->at(0).pictures.size(), 6U);
  EXPECT_EQ(held.posts->at(0).comments.at(0).replies.size(), 2U);

  walk_guestbook({});
  const sources::SourceLists both = held_source_lists(archive);
  ASSERT_TRUE(both.guestbook.has_value()) << "walked, and empty";
  EXPECT_TRUE(both.guestbook->empty());
}

TEST_F(HeldSourceListsTest, FromTheAccountFolderOnlyWhenItHoldsAReadableArchive) {
  walk_guestbook(testing::fixture_guestbook());
  const sources::SourceLists read = held_source_lists_in(dir.path());
  EXPECT_FALSE(read.posts.has_value());
  ASSERT_TRUE(read.guestbook.has_value());
  EXPECT_EQ(read.guestbook->size(), 3U);

  testing::TempDir empty;
  EXPECT_TRUE(held_source_lists_in(empty.path()).empty());
  EXPECT_FALSE(std::filesystem::exists(Archive::file_in(empty.path()))) << "none is made";
  EXPECT_TRUE(held_source_lists_in("").empty());

  testing::TempDir damaged;
  testing::write_file(Archive::file_in(damaged.path()), "no archive at all");
  EXPECT_TRUE(held_source_lists_in(damaged.path()).empty());
}

TEST_F(HeldSourceListsTest, AnExportFromAnArchiveWritesOnlyTheListsItWalked) {
  walk_guestbook(testing::fixture_guestbook());
  testing::TempDir out;
  ExportRun run;
  export_into(out.path(), held_source_lists(archive), run);
  for (const char* ext : {"json", "xlsx", "md", "html"}) {
    EXPECT_TRUE(std::filesystem::exists(out.path() / ("12345_留言板_data." + std::string{ext})));
    EXPECT_FALSE(std::filesystem::exists(out.path() / ("12345_全部说说_data." + std::string{ext})));
  }
  EXPECT_TRUE(run.result.succeeded());
}

}  // namespace
}  // namespace loomhaven
