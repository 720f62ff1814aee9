#include "cli/export_run.h"

#include <algorithm>

#include "export/export_list.h"
#include "export/result_lists.h"
#include "harvest/summary_values.h"
#include "site/archive_site.h"

namespace loomhaven::cli {

namespace {

bool wants(const std::vector<ExportFormat>& formats, ExportFormat format) {
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

}  // namespace

void export_lists(const SessionState& state, const std::vector<ExportFormat>& formats,
                  HttpClient& http, const Endpoints& endpoints, StatusSink& status,
                  const Cancellation* cancel, const ListPictureProgress& pictures) {
  const StateSnapshot snapshot = state.snapshot();
  for (const ResultList& list : result_lists()) {
    const std::vector<ExportRecord> records = list.records(snapshot);
    const ExportTarget target = export_target(state, std::string{list.title});
    ExportServices services{http, endpoints, status, cancel};
    if (pictures) {
      services.progress = [&pictures, title = list.title](const PictureProgress& p) {
        pictures(title, p);
      };
    }
    for (const ExportFormat format : formats_offered(list.cards, records.size())) {
      if (!wants(formats, format)) continue;
      report_export(export_list(format, records, target, services), status);
    }
  }
}

void export_account_site(const SessionState& state, Archive* archive, HttpClient* http,
                         const Endpoints& endpoints, StatusSink& status,
                         const Cancellation* cancel) {
  site::SiteSources sources;
  if (archive != nullptr) sources = site::archive_sources(*archive, http);
  sources.http = http;
  site::export_site(state.snapshot(), state.output_folder(), endpoints, sources, status, cancel);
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
