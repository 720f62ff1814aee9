/*
 * Builds export results and turns them into status reports. A writer passes its work as a callback
 * to the file step, which settles the path, runs the callback and converts a standard exception
 * into a failed result; the reporting step later reads the outcome from that value alone.
 */
#include "export/export_result.h"

#include <exception>
#include <utility>

#include "export/picture_folder.h"

namespace loomhaven {

std::string ExportResult::failure_text() const {
  if (failure == Failure::no_output_folder) return std::string{no_output_folder_text};
  return error;
}

ExportResult failed_export(std::optional<ExportFormat> format, std::string error) {
  ExportResult result;
  result.format = format;
  result.failure = ExportResult::Failure::failed;
  result.error = std::move(error);
  return result;
}

void report_export(const ExportResult& result, StatusSink& status) {
  switch (result.failure) {
    case ExportResult::Failure::none:
      for (const std::string& file : result.files) {
        status.log("导出成功 请查看 " + file, status::success);
      }
      // An absent format marks the site, whose counts are reported even when both are zero.
      if (!result.format) {
        status.log("网站已写入：更新 " + std::to_string(result.site_written) + " 个文件，" +
                   std::to_string(result.site_unchanged) + " 个未变");
      }
      if (result.pictures_missing > 0) {
        status.log(missing_pictures_text(result.pictures_missing), status::error);
      }
      return;
    case ExportResult::Failure::no_output_folder:
      status.log(no_output_folder_text, status::error);
      return;
    case ExportResult::Failure::failed: {
      // A page of pictures or the site names what failed; a data file's error says it all.
      const bool named = !result.format || *result.format == ExportFormat::html;
      status.log(named ? "导出失败 " + result.error : result.error, status::error);
      return;
    }
  }
}

ExportResult write_export_file(ExportFormat format, const ExportTarget& target,
                               const std::function<void(const std::string& path)>& write) {
  ExportResult result;
  result.format = format;
  // Checked before the path is built: an empty folder would otherwise give a path starting at the
  // root "/".
  if (target.save_path.empty()) {
    result.failure = ExportResult::Failure::no_output_folder;
    return result;
  }
  const std::string path = export_path(target, extension_of(format));
  try {
    write(path);
    // Listed only once `write` has returned, so a file whose writing threw is never reported as
    // written.
    result.files.push_back(path);
  } catch (const std::exception& e) {
    return failed_export(format, e.what());
  }
  return result;
}

}  // namespace loomhaven
