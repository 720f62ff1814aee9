// The formats a list can be written in: the one type the window's export menu, the
// command-line exporter's --formats and the exporters themselves share.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace loomhaven {

enum class ExportFormat { json, excel, markdown, html };

struct ExportFormatInfo {
  ExportFormat format;
  // The file's extension, which is also the format's name on the command line.
  std::string_view extension;
  // The export menu's item.
  std::string_view menu_label;
  // The format's name in progress reports ("说说列表 JSON").
  std::string_view name;
};

// Every format, in the order the menu offers them.
std::span<const ExportFormatInfo> export_formats();
// The same as values: what "全部导出" and the command line write unless told otherwise.
std::vector<ExportFormat> every_export_format();

const ExportFormatInfo& format_info(ExportFormat format);
std::string_view extension_of(ExportFormat format);

// The format whose extension is `name` ("json", "xlsx", "md", "html").
std::optional<ExportFormat> format_named(std::string_view name);

}  // namespace loomhaven
