// What one export did, as a value: the files it wrote, the pictures it could not save, or
// why it wrote nothing. One list's file and the offline site alike: the window, the
// command-line exporter, the export of everything and the tests decide on this value, and
// one function turns it into the status line's reports.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "export/export_records.h"
#include "model/export_format.h"
#include "model/status.h"

namespace loomhaven {

struct ExportResult {
  enum class Failure { none, no_output_folder, failed };

  // A list's file in this format; none: the offline site.
  std::optional<ExportFormat> format;
  // The export's own files: "{save_path}/{uin}_{title}_data.{ext}" for a list, the index
  // page "{save_path}/site/index.html" for the site.
  std::vector<std::string> files;
  // Distinct pictures of an HTML page that are not on disk; a later export fetches them.
  std::size_t pictures_missing = 0;
  Failure failure = Failure::none;
  // The failure's own text (from the file system, the workbook writer, ...).
  std::string error;
  // The site's files that were written anew, and those already as they would be written.
  std::size_t site_written = 0;
  std::size_t site_unchanged = 0;

  bool succeeded() const { return failure == Failure::none; }
  // The failure's text on its own: the refusal without an output folder, or `error`.
  std::string failure_text() const;
};

// An export that wrote nothing, with the failure's text; no format: the site.
ExportResult failed_export(std::optional<ExportFormat> format, std::string error);

// The status line's reports of one export, in order: "导出成功 请查看 {path}" for each
// file, for the site "网站已写入：更新 {n} 个文件，{m} 个未变", then the missing pictures;
// or the refusal without an output folder; or the failure's text (after "导出失败 " for
// the HTML page and the site).
void report_export(const ExportResult& result, StatusSink& status);

// Writes one export's file at its export path through `write`, which throws on failure;
// refuses without an output folder. Never throws.
ExportResult write_export_file(ExportFormat format, const ExportTarget& target,
                               const std::function<void(const std::string& path)>& write);

}  // namespace loomhaven
