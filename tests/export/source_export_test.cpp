// The owner's lists beside the feed written as the export of everything writes them: each
// list there in each format asked for, the posts' pictures saved before their first file,
// the pictures missing counted once, and nothing at all for a list that is absent.
#include "export/source_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "source_fixtures.h"
#include "support/recording_sinks.h"
#include "support/scripted_http.h"

namespace loomhaven {
namespace {

using testing::ScriptedHttp;

// The state an export reads: the account number becomes the start of each file name, as in
// "12345_全部说说_data.json", and the folder is where the files go. An empty folder stands for no
// output folder.
StateSnapshot snapshot_in(const std::string& folder) {
  StateSnapshot snapshot;
  snapshot.now_login_user = testing::make_user("12345", "Ann");
  snapshot.save_path = folder;
  return snapshot;
}

// Addresses the fixtures mark as failing throw, as a broken connection would; the others get a
// body that differs by address.
HttpResponse picture_answer(const HttpRequest& r) {
  if (testing::failing_address(r.url)) throw HttpError("refused: " + r.url);
  return ScriptedHttp::ok("JPEG of " + r.url, "");
}

// What one run told through its callbacks, each list in the order of the calls.
struct Written {
  std::vector<std::string> steps;
  std::vector<ExportResult> results;
  std::vector<std::string> pictures_told;
};

// The callbacks write into a local through a reference, so this works because the export calls
// them before it returns. None of them may be kept for later.
Written write(const sources::SourceLists& lists, const std::string& folder,
              const std::vector<ExportFormat>& wanted, const ExportServices& services) {
  Written w;
  ListExportSteps steps;
  steps.starting = [&w](std::string_view title, ExportFormat format) {
    w.steps.push_back(std::string{title} + " " + std::string{format_info(format).name});
  };
  steps.done = [&w](const ExportResult& r) { w.results.push_back(r); };
  steps.pictures = [&w](std::string_view title, const PictureProgress& p) {
    w.pictures_told.push_back(std::string{title} + " " + std::to_string(p.done) + "/" +
                              std::to_string(p.total));
  };
  export_source_lists(lists, snapshot_in(folder), wanted, services, steps);
  return w;
}

// A list that is present but empty still gets its file, while an absent one gets none: no posts
// with JSON asked for makes one file, and neither list makes zero whatever the formats.
TEST(ExportSourceLists, EachListThereInEachFormatAskedForPicturesFirst) {
  struct Case {
    const char* what;
    sources::SourceLists lists;
    std::vector<ExportFormat> wanted;
    std::vector<std::string> steps;
  } cases[] = {
      {"both lists, every format",
       testing::fixture_source_lists(),
       every_export_format(),
       {"全部说说 JSON", "全部说说 Excel", "全部说说 Markdown", "全部说说 HTML", "留言板 JSON",
        "留言板 Excel", "留言板 Markdown", "留言板 HTML"}},
      {"formats in their own order, whatever the order asked",
       testing::fixture_source_lists(),
       {ExportFormat::html, ExportFormat::json},
       {"全部说说 JSON", "全部说说 HTML", "留言板 JSON", "留言板 HTML"}},
      {"the guestbook alone was walked",
       {std::nullopt, testing::fixture_guestbook()},
       {ExportFormat::markdown},
       {"留言板 Markdown"}},
      {"the posts alone, and none of them",
       {std::vector<sources::Post>{}, std::nullopt},
       {ExportFormat::json},
       {"全部说说 JSON"}},
      {"neither list", {}, every_export_format(), {}},
      {"no format", testing::fixture_source_lists(), {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    testing::RecordingStatus status;
    ScriptedHttp http(picture_answer);
    const Written w = write(c.lists, dir.str(), c.wanted, testing::fixture_services(http, status));
    EXPECT_EQ(w.steps, c.steps);
    // The count worked out beforehand must match the files really started, for example 2 lists in
    // 4 formats make 8.
    EXPECT_EQ(count_source_exports(c.lists, c.wanted), c.steps.size());
    ASSERT_EQ(w.results.size(), c.steps.size());
    std::set<std::string> files;
    for (const ExportResult& r : w.results) {
      EXPECT_TRUE(r.succeeded()) << r.failure_text();
      ASSERT_EQ(r.files.size(), 1U);
      files.insert(std::filesystem::path(r.files[0]).filename().string());
    }
    std::set<std::string> on_disk = testing::entries(dir.path());
    // The picture folder is no export file and is never told as one, so it is taken out before the
    // comparison. Where no picture was saved this changes nothing.
    on_disk.erase("images");
    EXPECT_EQ(on_disk, files) << "nothing but the files told";
    for (const std::string& step : c.steps) {
      // A step is split at its first space, which works as long as no title contains one: "全部说说
      // JSON" gives the title "全部说说" and the format "JSON".
      const std::string title = step.substr(0, step.find(' '));
      const std::string format = step.substr(step.find(' ') + 1);
      const std::string ext = format == "JSON"    ? "json"
                              : format == "Excel" ? "xlsx"
                              : format == "HTML"  ? "html"
                                                  : "md";
      EXPECT_TRUE(files.contains("12345_" + title + "_data." + ext)) << step;
    }
    // Pictures belong to the posts, so the guestbook alone requests nothing, and neither do posts
    // without a format. The check for presence comes first because the next line looks inside the
    // list.
    const bool posts_written = c.lists.posts && !c.wanted.empty();
    EXPECT_EQ(http.count() > 0, posts_written && !c.lists.posts->empty());
  }
}

TEST(ExportSourceLists, PicturesAreSavedBeforeTheFirstFileWhichCountsTheMissingOnce) {
  testing::TempDir dir;
  testing::RecordingStatus status;
  ScriptedHttp http(picture_answer);
  const Written w = write(testing::fixture_source_lists(), dir.str(), every_export_format(),
                          testing::fixture_services(http, status));
  ASSERT_EQ(w.results.size(), 8U);
  // The first result carries the whole count and the rest carry 0, so adding up all eight gives 1.
  // Were it repeated in each, the sum would say 8.
  EXPECT_EQ(w.results[0].pictures_missing, 1U) << "the picture that no size gives";
  for (std::size_t i = 1; i < w.results.size(); ++i) EXPECT_EQ(w.results[i].pictures_missing, 0U);
  // Five pictures to fetch, told with the posts' title; the first file already sees them.
  ASSERT_FALSE(w.pictures_told.empty());
  // Progress is told once before anything is fetched. It counts pictures dealt with, not pictures
  // saved, so it reaches 5/5 although one of them failed.
  EXPECT_EQ(w.pictures_told.front(), "全部说说 0/5");
  EXPECT_EQ(w.pictures_told.back(), "全部说说 5/5");
  const auto json =
      nlohmann::json::parse(testing::read_file(dir.path() / "12345_全部说说_data.json"));
  // A picture without a saved file has null here. Finding four files named in the first post shows
  // that the JSON was written after the downloads.
  std::size_t with_file = 0;
  for (const auto& picture : json[0]["pictures"]) with_file += picture["file"].is_null() ? 0 : 1;
  EXPECT_EQ(with_file, 4U);
}

TEST(ExportSourceLists, APictureFolderThatCannotBeMadeStillLeavesEveryFile) {
  testing::TempDir dir;
  testing::TempDir elsewhere;
  // The picture folder's name is taken by a link, which is refused as a place to save even though
  // it leads to a writable folder.
  std::filesystem::create_directory_symlink(elsewhere.path(), dir.path() / "images");
  testing::RecordingStatus status;
  ScriptedHttp http(picture_answer);
  const Written w = write(testing::fixture_source_lists(), dir.str(), every_export_format(),
                          testing::fixture_services(http, status));
  EXPECT_EQ(http.count(), 0U);
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path())) << "nothing written through a link";
  ASSERT_EQ(w.results.size(), 8U);
  for (const ExportResult& r : w.results) EXPECT_TRUE(r.succeeded()) << r.failure_text();
  // All five count as missing although none was requested, and again the first result alone
  // carries the number.
  EXPECT_EQ(w.results[0].pictures_missing, 5U);
  // The folder is the single cause, so it is told once and not for each picture or format.
  EXPECT_EQ(status.messages(status::error).size(), 1U) << "why no picture could be saved";
}

TEST(ExportSourceLists, WithoutAnOutputFolderEachFileIsRefusedAndNothingRequested) {
  testing::RecordingStatus status;
  ScriptedHttp http(picture_answer);
  const Written w = write(testing::fixture_source_lists(), "", every_export_format(),
                          testing::fixture_services(http, status));
  // A refused file still gives a result, so the caller hears of all eight instead of finding them
  // left out.
  ASSERT_EQ(w.results.size(), 8U);
  for (const ExportResult& r : w.results) {
    EXPECT_EQ(r.failure, ExportResult::Failure::no_output_folder);
  }
  EXPECT_EQ(http.count(), 0U);
}

}  // namespace
}  // namespace loomhaven
