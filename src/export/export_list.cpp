#include "export/export_list.h"

#include "export/excel_export.h"
#include "export/html_export.h"
#include "export/json_export.h"
#include "export/markdown_export.h"

namespace loomhaven {

ExportResult export_list(ExportFormat format, const std::vector<ExportRecord>& records,
                         const ExportTarget& target, const ExportServices& services) {
  switch (format) {
    case ExportFormat::json:
      return export_json(records, target);
    case ExportFormat::excel:
      return export_excel(records, target);
    case ExportFormat::markdown:
      return export_markdown(records, target);
    case ExportFormat::html:
      return export_html(records, target, services.http, services.endpoints, services.status,
                         services.cancel, services.progress);
  }
  return failed_export(format, "未知的导出格式");
}

}  // namespace loomhaven
