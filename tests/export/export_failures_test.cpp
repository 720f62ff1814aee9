// The failure paths that all four exports share: no output folder, a folder that went
// away, a write that fails half-way, a target that cannot be replaced.
#include <gtest/gtest.h>

#include <functional>

#include "export/excel_export.h"
#include "export/html_export.h"
#include "export/json_export.h"
#include "export/markdown_export.h"
#include "export_fixtures.h"
#include "support/recording_sinks.h"
#include "support/scripted_http.h"

namespace loomhaven {
namespace {

using testing::read_file;

using Export = std::function<void(const std::vector<ListRecord>&, const ExportTarget&, StatusSink&,
                                  HttpClient&)>;

struct Format {
  const char* ext;
  Export run;
  // The HTML export puts this before the failure's text; the others report it alone.
  std::string error_prefix;
};

std::vector<Format> formats() {
  return {
      {"json", [](auto& r, auto& t, auto& s, auto&) { report_export(export_json(r, t), s); }, ""},
      {"xlsx", [](auto& r, auto& t, auto& s, auto&) { report_export(export_excel(r, t), s); }, ""},
      {"md", [](auto& r, auto& t, auto& s, auto&) { report_export(export_markdown(r, t), s); }, ""},
      {"html",
       [](auto& r, auto& t, auto& s, auto& http) {
         report_export(export_html(r, t, http, testing::fixture_endpoints(), s), s);
       },
       "导出失败 "},
  };
}

testing::ScriptedHttp not_found() {
  return testing::ScriptedHttp(
      [](const HttpRequest&) { return testing::ScriptedHttp::ok("", "", 404); });
}

TEST(ExportFailures, NoOutputFolderRefusesAndWritesNothing) {
  const auto records = to_list_records(testing::fixture_messages());
  for (const auto& format : formats()) {
    SCOPED_TRACE(format.ext);
    testing::RecordingStatus status;
    auto http = not_found();
    ExportTarget target = testing::target_in("", "说说列表");
    target.save_path.clear();
    format.run(records, target, status, http);
    EXPECT_EQ(status.reports(),
              (std::vector<testing::Report>{{std::string{no_output_folder_text}, "ERROR"}}));
    EXPECT_EQ(http.count(), 0U);
    EXPECT_FALSE(std::filesystem::exists(std::string{"/12345_说说列表_data."} + format.ext));
  }
}

TEST(ExportFailures, RemovedOutputFolderGivesTheSystemsText) {
  const auto records = to_list_records(testing::fixture_messages());
  // The HTML export makes its picture folder, with the output folder, before the page.
  for (const auto& format : formats()) {
    if (std::string_view{format.ext} == "html") continue;
    SCOPED_TRACE(format.ext);
    testing::TempDir dir;
    const auto gone = dir.path() / "12345";
    testing::RecordingStatus status;
    auto http = not_found();
    format.run(records, testing::target_in(gone, "说说列表"), status, http);
    const std::string path = gone.string() + "/12345_说说列表_data." + format.ext;
    EXPECT_EQ(status.reports(),
              (std::vector<testing::Report>{{"No such file or directory: " + path, "ERROR"}}));
    EXPECT_FALSE(std::filesystem::exists(gone));
  }
}

TEST(ExportFailures, HtmlRemakesARemovedOutputFolder) {
  testing::TempDir dir;
  const auto gone = dir.path() / "12345";
  testing::RecordingStatus status;
  auto http = not_found();
  report_export(
      export_html(to_list_records(testing::fixture_messages()),
                  testing::target_in(gone, "说说列表"), http, testing::fixture_endpoints(), status),
      status);
  EXPECT_TRUE(std::filesystem::exists(gone / "12345_说说列表_data.html"));
  EXPECT_TRUE(std::filesystem::is_directory(gone / "images"));
}

TEST(ExportFailures, AWriteThatFailsHalfWayKeepsTheOldFile) {
  for (const auto& format : formats()) {
    SCOPED_TRACE(format.ext);
    testing::TempDir dir;
    const auto target = testing::target_in(dir.path(), "说说列表");
    const auto path = dir.path() / (std::string{"12345_说说列表_data."} + format.ext);
    auto http = not_found();
    testing::RecordingStatus first;
    format.run(to_list_records(testing::fixture_people()), target, first, http);
    const std::string old_content = read_file(path);
    ASSERT_FALSE(old_content.empty());
    const auto before = testing::entries(dir.path());

    testing::RecordingStatus status;
    {
      // Long enough for the temporary file to be made, too short for the new content.
      testing::FileSizeLimit limit(64);
      format.run(to_list_records(testing::fixture_messages()), target, status, http);
    }
    EXPECT_EQ(read_file(path), old_content);
    EXPECT_EQ(testing::entries(dir.path()), before);
    EXPECT_TRUE(status.messages(status::success).empty());
    const auto errors = status.messages(status::error);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_TRUE(errors[0].starts_with(format.error_prefix)) << errors[0];
  }
}

TEST(ExportFailures, ATargetThatCannotBeReplacedStaysAndNoTemporaryFileIsLeft) {
  const auto records = to_list_records(testing::fixture_messages());
  for (const auto& format : formats()) {
    SCOPED_TRACE(format.ext);
    testing::TempDir dir;
    const auto path = dir.path() / (std::string{"12345_说说列表_data."} + format.ext);
    std::filesystem::create_directory(path);
    testing::write_file(path / "keep.txt", "kept");
    std::filesystem::create_directory(dir.path() / "images");
    const auto before = testing::entries(dir.path());
    testing::RecordingStatus status;
    auto http = not_found();
    format.run(records, testing::target_in(dir.path(), "说说列表"), status, http);
    EXPECT_EQ(status.reports(),
              (std::vector<testing::Report>{
                  {format.error_prefix + "Is a directory: " + path.string(), "ERROR"}}));
    EXPECT_EQ(read_file(path / "keep.txt"), "kept");
    EXPECT_EQ(testing::entries(dir.path()), before);
  }
}

}  // namespace
}  // namespace loomhaven
