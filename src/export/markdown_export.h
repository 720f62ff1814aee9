// The Markdown export: a title line, then one block of labelled lines per record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/export_records.h"
#include "export/export_result.h"
#include "export/text_out.h"

namespace loomhaven {

// The file's whole text; values are written as they are, with no Markdown escaping.
void write_markdown(const std::vector<ListRecord>& records, std::string_view title, TextOut& out);
std::string build_markdown(const std::vector<ListRecord>& records, std::string_view title,
                           std::string_view eol);

// Writes "{uin}_{title}_data.md" into the output folder. Never throws.
ExportResult export_markdown(const std::vector<ListRecord>& records, const ExportTarget& target);

}  // namespace loomhaven
