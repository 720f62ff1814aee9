#include "cli/export_run.h"

#include <algorithm>

#include "export/excel_export.h"
#include "export/export_records.h"
#include "export/html_export.h"
#include "export/json_export.h"
#include "export/markdown_export.h"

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

std::string summary_text(const StateSnapshot& s) {
  std::string text;
  text += "说说列表: " + std::to_string(s.user_says.size()) + "\n";
  text += "留言列表: " + std::to_string(s.leaves.size()) + "\n";
  text += "好友列表: " + std::to_string(s.friends.size()) + "\n";
  text += "转发列表: " + std::to_string(s.forward.size()) + "\n";
  text += "其他列表: " + std::to_string(s.other.size()) + "\n";
  const MessagePtr earliest = s.user_says.empty() ? nullptr : s.user_says.back();
  text += "最早的说说: ";
  if (earliest) {
    text += earliest->time ? earliest->time->to_text() : std::string{"无"};
    text += "  ";
    text += earliest->content.value_or("");
  } else {
    text += "无";
  }
  text += "\n好友交互排行榜:\n";
  if (s.most_interactive_user.empty()) text += "  无\n";
  int position = 1;
  for (const RankingEntry& entry : s.most_interactive_user) {
    text += "  " + std::to_string(position++) + ". @" + entry.username + " (" + entry.uin +
            ") 交互" + std::to_string(entry.count) + "次\n";
  }
  return text;
}

}  // namespace loomhaven::cli
