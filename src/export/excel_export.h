// The Excel export: one worksheet, a header row of column names, then one row of text
// cells per record.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "export/export_records.h"
#include "export/export_result.h"

namespace loomhaven {

// The worksheet's columns: the union of the rows' columns in order of first appearance.
std::vector<std::string> workbook_columns(const std::vector<ListRecord>& records);

// Writes the workbook to `path` as it stands (no temporary file); throws on failure.
// Rows are streamed to disk one by one through scratch files in `scratch_folder`, so a
// long list needs little memory.
void write_workbook(const std::vector<ListRecord>& records, const std::filesystem::path& path,
                    const std::filesystem::path& scratch_folder);

// Writes "{uin}_{title}_data.xlsx" into the output folder. Never throws.
ExportResult export_excel(const std::vector<ListRecord>& records, const ExportTarget& target);

}  // namespace loomhaven
