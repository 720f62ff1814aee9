// A workbook of one worksheet, written cell by cell and streamed to disk row by row: what
// every Excel export writes through, with the rules a cell's text must follow (valid
// UTF-8, the writer's own escapes kept, at most 32767 characters).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "export/export_records.h"
#include "export/export_result.h"

struct lxw_workbook;
struct lxw_worksheet;

namespace loomhaven {

class WorkbookFile {
 public:
  // Creates the workbook at `path` as it stands (no temporary file). Rows go to disk as
  // soon as the next begins, through scratch files in `scratch_folder`, so that a long
  // list needs little memory: cells must be written row after row. Throws on failure.
  WorkbookFile(const std::filesystem::path& path, const std::filesystem::path& scratch_folder);
  ~WorkbookFile();
  WorkbookFile(const WorkbookFile&) = delete;
  WorkbookFile& operator=(const WorkbookFile&) = delete;

  // A cell of text, made fit for a cell; throws on failure, and for a row past the
  // worksheet's last.
  void text(std::uint32_t row, std::uint16_t column, std::string_view value);
  // A cell holding a number.
  void number(std::uint32_t row, std::uint16_t column, double value);
  // Finishes the file; throws on failure.
  void close();

 private:
  struct Closer {
    void operator()(lxw_workbook* workbook) const;
  };
  std::string scratch_folder_;
  std::unique_ptr<lxw_workbook, Closer> workbook_;
  lxw_worksheet* sheet_ = nullptr;
  std::string cell_;  // reused for every cell's text
};

// Writes "{uin}_{title}_data.xlsx" into the output folder through a temporary file that
// `fill` writes, given the workbook; the old file stays unless the whole workbook was
// written. Never throws.
ExportResult write_workbook_export(const ExportTarget& target,
                                   const std::function<void(WorkbookFile& workbook)>& fill);

}  // namespace loomhaven
