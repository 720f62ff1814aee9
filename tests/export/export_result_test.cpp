// Every format through the one entry the window and the command-line exporter use: the
// result names the file written, and turns into the same reports whoever shows them. The
// failures, format by format, are export_failures_test.cpp's table.
#include "export/export_list.h"

#include <gtest/gtest.h>

#include "export_fixtures.h"
#include "support/recording_sinks.h"
#include "support/scripted_http.h"

namespace loomhaven {
namespace {

using Failure = ExportResult::Failure;

// Declaration order matters here: services is built last, from the address of http and from the
// two members between them.
struct Fixture {
  testing::ScriptedHttp http{
      [](const HttpRequest&) { return testing::ScriptedHttp::ok("JPEG", "", 200); }};
  testing::RecordingStatus status;
  Endpoints endpoints = testing::fixture_endpoints();
  ExportServices services{&http, endpoints, status};
};

// Each format gets its own folder and Fixture, so one format's files cannot satisfy the checks of
// the next.
TEST(ExportResults, EachFormatNamesTheOneFileItWrote) {
  const auto records = to_list_records(testing::fixture_messages());
  for (const ExportFormatInfo& info : export_formats()) {
    SCOPED_TRACE(info.extension);
    testing::TempDir dir;
    Fixture f;
    const ExportResult result =
        export_list(info.format, records, testing::target_in(dir.path(), "说说列表"), f.services);
    const std::string path = dir.str() + "/12345_说说列表_data." + std::string{info.extension};
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.format, info.format);
    // The whole vector is compared. The HTML export also saves a picture under images, yet files
    // names the page alone.
    EXPECT_EQ(result.files, std::vector<std::string>{path});
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(result.pictures_missing, 0u);
  }
}

// No export runs here; the results are written by hand, so report_export is checked on its own. A
// result with no format stands for the site. Its last two numbers, 3 and 40, become "更新 3 个文件，40
// 个未变". The page and the site put "导出失败 " before the error, while the Excel failure is reported as
// the bare error text.
TEST(ExportResults, ReportLinesAreMadeFromTheResult) {
  using F = ExportFormat;
  const struct {
    const char* name;
    ExportResult result;
    std::vector<testing::Report> reports;
  } cases[] = {
      {"written",
       {F::json, {"/o/a.json"}, 0, Failure::none, ""},
       {{"导出成功 请查看 /o/a.json", "SUCCESS"}}},
      {"pictures missing",
       {F::html, {"/o/a.html"}, 2, Failure::none, ""},
       {{"导出成功 请查看 /o/a.html", "SUCCESS"},
        {"有 2 张图片未能保存，再次导出时会重新下载", "ERROR"}}},
      {"no folder",
       {F::markdown, {}, 0, Failure::no_output_folder, ""},
       {{std::string{no_output_folder_text}, "ERROR"}}},
      {"failed", {F::excel, {}, 0, Failure::failed, "disk full"}, {{"disk full", "ERROR"}}},
      {"page failed",
       {F::html, {}, 0, Failure::failed, "disk full"},
       {{"导出失败 disk full", "ERROR"}}},
      {"site written",
       {std::nullopt, {"/o/site/index.html"}, 1, Failure::none, "", 3, 40},
       {{"导出成功 请查看 /o/site/index.html", "SUCCESS"},
        {"网站已写入：更新 3 个文件，40 个未变", "INFO"},
        {"有 1 张图片未能保存，再次导出时会重新下载", "ERROR"}}},
      {"site failed",
       {std::nullopt, {}, 0, Failure::failed, "disk full"},
       {{"导出失败 disk full", "ERROR"}}},
  };
  for (const auto& c : cases) {
    testing::RecordingStatus status;
    report_export(c.result, status);
    // Order counts in this comparison: success comes first, then the site's file counts, then the
    // missing pictures.
    EXPECT_EQ(status.reports(), c.reports) << c.name;
  }
}

}  // namespace
}  // namespace loomhaven
