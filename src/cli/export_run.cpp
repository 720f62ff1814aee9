#include "cli/export_run.h"

#include <algorithm>

#include "export/excel_export.h"
#include "export/export_records.h"
#include "export/html_export.h"
#include "export/json_export.h"
#include "export/markdown_export.h"
#include "harvest/summary_values.h"

namespace loomhaven::cli {

namespace {

struct NamedList {
  const char* title;
  std::vector<ExportRecord> records;
  bool messages;
};

std::vector<NamedList> lists_of(const StateSnapshot& s) {
  return {
      {"说说列表", to_export_records(s.user_says), true},
      {"留言列表", to_export_records(s.leaves), true},
      {"好友列表", to_export_records(s.friends), false},
      {"转发列表", to_export_records(s.forward), true},
      {"其他列表", to_export_records(s.other), true},
  };
}

bool wants(const std::vector<Format>& formats, Format format) {
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

}  // namespace

void export_lists(const SessionState& state, const std::vector<Format>& formats, HttpClient& http,
                  const Endpoints& endpoints, StatusSink& status, const Cancellation* cancel) {
  const StateSnapshot snapshot = state.snapshot();
  for (const NamedList& list : lists_of(snapshot)) {
    const ExportTarget target = export_target(state, list.title);
    if (wants(formats, Format::json)) export_json(list.records, target, status);
    if (wants(formats, Format::xlsx)) export_excel(list.records, target, status);
    if (wants(formats, Format::md)) export_markdown(list.records, target, status);
    // The list view offers the page only for a list of messages that is not empty.
    if (wants(formats, Format::html) && list.messages && !list.records.empty()) {
      export_html(list.records, target, http, endpoints, status, cancel);
    }
  }
}

std::string summary_text(const StateSnapshot& s, const Endpoints& endpoints) {
  const SummaryValues values = summarise(s, endpoints);
  std::string text;
  text += "说说列表: " + std::to_string(values.posts) + "\n";
  text += "留言列表: " + std::to_string(values.leaves) + "\n";
  text += "好友列表: " + std::to_string(values.people) + "\n";
  text += "转发列表: " + std::to_string(s.forward.size()) + "\n";
  text += "其他列表: " + std::to_string(s.other.size()) + "\n";
  text += "最早的说说: " + values.earliest_time;
  if (!s.user_says.empty()) text += "  " + values.earliest_content;
  text += "\n好友交互排行榜:\n";
  if (values.ranking.empty()) text += "  无\n";
  for (const RankingRow& row : values.ranking) text += "  " + row.position + " " + row.label + "\n";
  return text;
}

}  // namespace loomhaven::cli
