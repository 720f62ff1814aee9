// The JSON export: one array, one object per person or message, 4-space indentation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/export_records.h"
#include "export/export_result.h"
#include "export/text_out.h"

namespace loomhaven {

// The file's whole text: "[]" for an empty list, no line ending after the last "]".
void write_json(const std::vector<ListRecord>& records, TextOut& out);
std::string build_json(const std::vector<ListRecord>& records, std::string_view eol);

// Writes "{uin}_{title}_data.json" into the output folder. Never throws.
ExportResult export_json(const std::vector<ListRecord>& records, const ExportTarget& target);

}  // namespace loomhaven
