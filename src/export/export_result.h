// What one export did, as a value: the files it wrote, the pictures it could not save, or
// why it wrote nothing. The window, the command-line exporter and the tests decide on
// this value; one function turns it into the status line's reports.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "export/export_records.h"
#include "model/export_format.h"
#include "model/status.h"

namespace loomhaven {

struct ExportResult {
  enum class Failure { none, no_output_folder, failed };

  ExportFormat format = ExportFormat::json;
  // The export's own files, as "{save_path}/{uin}_{title}_data.{ext}".
  std::vector<std::string> files;
  // Distinct pictures of an HTML page that are not on disk; a later export fetches them.
  std::size_t pictures_missing = 0;
  Failure failure = Failure::none;
  // The failure's own text (from the file system, the workbook writer, ...).
  std::string error;

  bool succeeded() const { return failure == Failure::none; }
};

// An export that wrote nothing, with the failure's text.
ExportResult failed_export(ExportFormat format, std::string error);

// The status line's reports of one export, in order: "导出成功 请查看 {path}" for each
// file, then the missing pictures; or the refusal without an output folder; or the
// failure's text (after "导出失败 " for the HTML page).
void report_export(const ExportResult& result, StatusSink& status);

// Writes one export's file at its export path through `write`, which throws on failure;
// refuses without an output folder. Never throws.
ExportResult write_export_file(ExportFormat format, const ExportTarget& target,
                               const std::function<void(const std::string& path)>& write);

}  // namespace loomhaven
