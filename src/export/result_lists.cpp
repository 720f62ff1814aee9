#include "export/result_lists.h"

#include <algorithm>
#include <array>

namespace loomhaven {

namespace {

template <auto member>
std::vector<ExportRecord> read_list(const Lists& lists) {
  return to_export_records(lists.*member);
}

constexpr std::array<ResultList, 5> lists{{
    {"User", "说说列表", 2, CardKind::message, read_list<&Lists::user_says>},
    {"Leave", "留言列表", 1, CardKind::message, read_list<&Lists::leaves>},
    {"Friends", "好友列表", 4, CardKind::user, read_list<&Lists::friends>},
    {"Forward", "转发列表", 2, CardKind::message, read_list<&Lists::forward>},
    {"Other", "其他列表", 2, CardKind::message, read_list<&Lists::other>},
}};

}  // namespace

std::span<const ResultList> result_lists() { return lists; }

const ResultList* find_result_list(std::string_view key) {
  const auto* found =
      std::find_if(lists.begin(), lists.end(), [key](const ResultList& l) { return l.key == key; });
  return found == lists.end() ? nullptr : &*found;
}

std::vector<ExportFormat> formats_offered(CardKind cards, std::size_t record_count) {
  std::vector<ExportFormat> offered;
  for (const ExportFormatInfo& f : export_formats()) {
    if (f.format == ExportFormat::html && (cards != CardKind::message || record_count == 0))
      continue;
    offered.push_back(f.format);
  }
  return offered;
}

}  // namespace loomhaven
