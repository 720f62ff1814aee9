#include "model/export_format.h"

#include <algorithm>
#include <array>

namespace loomhaven {

namespace {

// The order here is the menu's order, and the first entry is also the fallback of format_info().
constexpr std::array<ExportFormatInfo, 4> formats{{
    {ExportFormat::json, "json", "导出为JSON", "JSON"},
    {ExportFormat::excel, "xlsx", "导出为Excel", "Excel"},
    {ExportFormat::markdown, "md", "导出为Markdown", "Markdown"},
    {ExportFormat::html, "html", "导出为HTML", "HTML"},
}};

}  // namespace

std::span<const ExportFormatInfo> export_formats() { return formats; }

std::vector<ExportFormat> every_export_format() {
  std::vector<ExportFormat> all;
  for (const ExportFormatInfo& info : formats) all.push_back(info.format);
  return all;
}

const ExportFormatInfo& format_info(ExportFormat format) {
  const auto* found =
      std::find_if(formats.begin(), formats.end(),
                   [format](const ExportFormatInfo& f) { return f.format == format; });
  // A value outside the table yields the JSON entry, so the reference is valid in every case.
  return found == formats.end() ? formats.front() : *found;
}

std::string_view extension_of(ExportFormat format) { return format_info(format).extension; }

std::optional<ExportFormat> format_named(std::string_view name) {
  // The match is exact and case-sensitive: "xlsx" finds Excel, "excel" and "XLSX" find nothing.
  for (const ExportFormatInfo& f : formats) {
    if (f.extension == name) return f.format;
  }
  return std::nullopt;
}

}  // namespace loomhaven
