#include "export/export_list.h"

#include <algorithm>

#include "export/excel_export.h"
#include "export/html_export.h"
#include "export/json_export.h"
#include "export/markdown_export.h"

namespace loomhaven {

namespace {

ExportResult write_html_in_turn(const std::vector<ListRecord>& records, const ExportTarget& target,
                                const ExportServices& services) {
  std::size_t missing = 0;
  {
    // The inner block ends this lock before the write turn is requested, so the two are never held
    // together and other formats can be written while pictures load.
    const auto pictures = take_turn(services.picture_turn);
    try {
      missing = save_missing_pictures(records, target, services);
    } catch (const std::exception& e) {
      return failed_export(ExportFormat::html, e.what());
    }
  }
  const auto writing = take_turn(services.write_turn);
  return write_html_export(records, target, services.endpoints, missing);
}

}  // namespace

ExportResult export_list(ExportFormat format, const std::vector<ListRecord>& records,
                         const ExportTarget& target, const ExportServices& services) {
  if (format == ExportFormat::html) return write_html_in_turn(records, target, services);
  const auto writing = take_turn(services.write_turn);
  switch (format) {
    case ExportFormat::json:
      return export_json(records, target);
    case ExportFormat::excel:
      return export_excel(records, target);
    case ExportFormat::markdown:
      return export_markdown(records, target);
    case ExportFormat::html:
      // HTML has already returned above; a value outside the enumeration reaches the same failure
      // below.
      break;
  }
  return failed_export(format, "未知的导出格式");
}

namespace {

// The formats of `wanted` that a list of this kind and size offers.
std::vector<ExportFormat> formats_for(const ResultList& list, std::size_t records,
                                      const std::vector<ExportFormat>& wanted) {
  std::vector<ExportFormat> formats = formats_offered(list.cards, records);
  // The offered order is kept, not that of `wanted`, and a format repeated in `wanted` adds no
  // second file.
  std::erase_if(formats, [&wanted](ExportFormat f) {
    return std::find(wanted.begin(), wanted.end(), f) == wanted.end();
  });
  return formats;
}

}  // namespace

void export_every_list(const StateSnapshot& snapshot, const std::vector<ExportFormat>& wanted,
                       const ExportServices& services, const ListExportSteps& steps) {
  for (const ResultList& list : result_lists()) {
    const std::vector<ListRecord> records = list.records(snapshot);
    const ExportTarget target = export_target(snapshot, std::string{list.title});
    ExportServices list_services = services;
    if (steps.pictures) {
      list_services.progress = [&steps, &list](const PictureProgress& p) {
        steps.pictures(list.title, p);
      };
    }
    for (const ExportFormat format : formats_for(list, records.size(), wanted)) {
      if (steps.starting) steps.starting(list.title, format);
      const ExportResult result = export_list(format, records, target, list_services);
      if (steps.done) steps.done(result);
    }
  }
}

std::size_t count_list_exports(const Lists& lists, const std::vector<ExportFormat>& wanted) {
  std::size_t count = 0;
  for (const ResultList& list : result_lists()) {
    // The size given here must match the number of records the list yields, or the count and the
    // files written differ.
    count += formats_for(list, list.size(lists), wanted).size();
  }
  return count;
}

}  // namespace loomhaven
