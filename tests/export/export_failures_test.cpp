// The failures that all four exports share, each through the one entry every export takes:
// no output folder, a folder that went away, a write that fails half-way, a target that
// cannot be replaced. Whatever the format, the result says why nothing was written, the
// status line says it in one report, and every file is as it was.
#include "export/export_list.h"
#include "export/html_export.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "export_fixtures.h"
#include "support/recording_sinks.h"
#include "support/scripted_http.h"

namespace loomhaven {
namespace {

namespace fs = std::filesystem;
using Failure = ExportResult::Failure;
using testing::read_file;

testing::ScriptedHttp not_found() {
  return testing::ScriptedHttp(
      [](const HttpRequest&) { return testing::ScriptedHttp::ok("", "", 404); });
}

// Every file and folder below `folder`, with the files' bytes.
std::map<std::string, std::string> contents(const fs::path& folder) {
  std::map<std::string, std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    found[fs::relative(entry.path(), folder).string()] =
        entry.is_directory() ? "(folder)" : read_file(entry.path());
  }
  return found;
}

std::string file_name(const ExportFormatInfo& info) {
  return "12345_说说列表_data." + std::string{info.extension};
}

struct FailureCase {
  const char* name;
  // Sets the case up in a fresh folder; gives where the export goes and the path of the
  // file it would write.
  std::function<std::pair<ExportTarget, fs::path>(const fs::path& dir, const ExportFormatInfo&)>
      arrange;
  Failure failure;
  // The one report, which the HTML page puts after "导出失败 " unless nothing could be
  // written at all; nothing: the system's own words, not the same on every system.
  std::function<std::optional<std::string>(const fs::path& file)> says;
  // A full disk while the export writes: no file grows past this many bytes.
  rlim_t size_limit = 0;
  // The HTML export makes its picture folder, with the output folder, before the page.
  bool html = true;
};

const FailureCase failure_cases[] = {
    {"no output folder",
     [](const fs::path&, const ExportFormatInfo& info) {
       ExportTarget nowhere = testing::target_in("", "说说列表");
       nowhere.save_path.clear();
       return std::pair{nowhere, fs::path("/") / file_name(info)};
     },
     Failure::no_output_folder, [](const fs::path&) { return std::string{no_output_folder_text}; }},
    {"removed output folder",
     [](const fs::path& dir, const ExportFormatInfo& info) {
       const fs::path gone = dir / "12345";
       return std::pair{testing::target_in(gone, "说说列表"), gone / file_name(info)};
     },
     Failure::failed,
     [](const fs::path& file) { return "No such file or directory: " + file.string(); }, 0, false},
    {"a write that fails half-way",
     [](const fs::path& dir, const ExportFormatInfo& info) {
       const ExportTarget target = testing::target_in(dir, "说说列表");
       testing::RecordingStatus quiet;
       auto http = not_found();
       const ExportResult old =
           export_list(info.format, to_list_records(testing::fixture_people()), target,
                       ExportServices{&http, testing::fixture_endpoints(), quiet});
       EXPECT_TRUE(old.succeeded()) << old.error;
       return std::pair{target, dir / file_name(info)};
     },
     // Long enough for the temporary file to be made, too short for the new content.
     Failure::failed, [](const fs::path&) { return std::nullopt; }, 64},
    {"a target that cannot be replaced",
     [](const fs::path& dir, const ExportFormatInfo& info) {
       const fs::path file = dir / file_name(info);
       fs::create_directory(file);
       testing::write_file(file / "keep.txt", "kept");
       fs::create_directory(dir / "images");
       return std::pair{testing::target_in(dir, "说说列表"), file};
     },
     Failure::failed, [](const fs::path& file) { return "Is a directory: " + file.string(); }},
};

TEST(ExportFailures, EachFormatWritesNothingAndSaysWhyOnce) {
  const auto records = to_list_records(testing::fixture_messages());
  for (const FailureCase& c : failure_cases) {
    for (const ExportFormatInfo& info : export_formats()) {
      if (info.format == ExportFormat::html && !c.html) continue;
      SCOPED_TRACE(std::string{c.name} + ", " + std::string{info.extension});
      testing::TempDir dir;
      const auto [target, file] = c.arrange(dir.path(), info);
      const auto before = contents(dir.path());
      const bool file_existed = fs::exists(file);

      testing::RecordingStatus status;
      auto http = not_found();
      ExportResult result;
      {
        std::optional<testing::FileSizeLimit> full_disk;
        if (c.size_limit > 0) full_disk.emplace(c.size_limit);
        result = export_list(info.format, records, target,
                             ExportServices{&http, testing::fixture_endpoints(), status});
      }
      EXPECT_EQ(result.failure, c.failure);
      EXPECT_TRUE(result.files.empty());
      report_export(result, status);

      const std::string prefix =
          info.format == ExportFormat::html && c.failure == Failure::failed ? "导出失败 " : "";
      const auto errors = status.messages(status::error);
      ASSERT_EQ(status.reports().size(), 1U);
      ASSERT_EQ(errors.size(), 1U);
      EXPECT_TRUE(errors[0].starts_with(prefix)) << errors[0];
      if (const std::optional<std::string> says = c.says(file)) {
        EXPECT_EQ(errors[0], prefix + *says);
      }
      if (c.failure == Failure::failed) {
        EXPECT_EQ(errors[0], prefix + result.error);
      } else {
        // Refused before anything was done: not even a picture was asked for.
        EXPECT_EQ(http.count(), 0U);
      }

      EXPECT_EQ(contents(dir.path()), before) << "no file changed, none left behind";
      EXPECT_EQ(fs::exists(file), file_existed);
    }
  }
}

TEST(ExportFailures, HtmlRemakesARemovedOutputFolder) {
  testing::TempDir dir;
  const auto gone = dir.path() / "12345";
  testing::RecordingStatus status;
  auto http = not_found();
  report_export(export_html(to_list_records(testing::fixture_messages()),
                            testing::target_in(gone, "说说列表"),
                            ExportServices{&http, testing::fixture_endpoints(), status}),
                status);
  EXPECT_TRUE(std::filesystem::exists(gone / "12345_说说列表_data.html"));
  EXPECT_TRUE(std::filesystem::is_directory(gone / "images"));
}

}  // namespace
}  // namespace loomhaven
