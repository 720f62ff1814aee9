#include "cli/export_run.h"

#include <algorithm>

#include "export/excel_export.h"
#include "export/export_records.h"
#include "export/html_export.h"
#include "export/json_export.h"
#include "export/markdown_export.h"
#include "export/result_lists.h"
#include "harvest/summary_values.h"

namespace loomhaven::cli {

namespace {

bool wants(const std::vector<ExportFormat>& formats, ExportFormat format) {
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

}  // namespace

void export_lists(const SessionState& state, const std::vector<ExportFormat>& formats,
                  HttpClient& http, const Endpoints& endpoints, StatusSink& status,
                  const Cancellation* cancel) {
  const StateSnapshot snapshot = state.snapshot();
  for (const ResultList& list : result_lists()) {
    const std::vector<ExportRecord> records = list.records(snapshot);
    const ExportTarget target = export_target(state, std::string{list.title});
    for (const ExportFormat format : formats_offered(list.cards, records.size())) {
      if (!wants(formats, format)) continue;
      switch (format) {
        case ExportFormat::json:
          export_json(records, target, status);
          break;
        case ExportFormat::excel:
          export_excel(records, target, status);
          break;
        case ExportFormat::markdown:
          export_markdown(records, target, status);
          break;
        case ExportFormat::html:
          export_html(records, target, http, endpoints, status, cancel);
          break;
      }
    }
  }
}

std::string summary_text(const StateSnapshot& s, const Endpoints& endpoints) {
  const SummaryValues values = summarise(s, endpoints);
  std::string text;
  for (const ResultList& list : result_lists()) {
    text += std::string{list.title} + ": " + std::to_string(list.records(s).size()) + "\n";
  }
  text += "最早的说说: " + values.earliest_time;
  if (!s.user_says.empty()) text += "  " + values.earliest_content;
  text += "\n好友交互排行榜:\n";
  if (values.ranking.empty()) text += "  无\n";
  for (const RankingRow& row : values.ranking) text += "  " + row.position + " " + row.label + "\n";
  return text;
}

}  // namespace loomhaven::cli
