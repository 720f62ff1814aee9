// A workbook as an independent reader sees it: openpyxl, run by the system's Python.
#pragma once

#include <filesystem>
#include <string>

namespace loomhaven::testing {

// One JSON object: the sheet names, and every row of the first sheet as cells
// {"v": value, "t": type} or null. Empty when the reader could not be run.
std::string workbook_as_read(const std::filesystem::path& workbook);

}  // namespace loomhaven::testing
