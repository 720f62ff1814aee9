/*
 * Keeps one compile-time table that ties each navigation key to its title, page size, card kind
 * and two functions over Lists. Lookups hand out a view of that table or a pointer into it, so
 * nothing is copied and both stay valid while the program runs. Which formats to offer is worked
 * out apart from the table, from the card kind and record count.
 */
#include "export/result_lists.h"

#include <algorithm>
#include <array>

namespace loomhaven {

namespace {

// The member pointer is a template argument, so each instantiation is a plain function whose
// address fits ResultList's function pointers.
template <auto member>
std::vector<ExportRecord> read_list(const Lists& lists) {
  return to_export_records(lists.*member);
}

template <auto member>
std::size_t list_length(const Lists& lists) {
  return (lists.*member).size();
}

template <auto member>
constexpr ResultList list(std::string_view key, std::string_view title, int page_size,
                          CardKind cards) {
  return {key, title, page_size, cards, read_list<member>, list_length<member>};
}

constexpr std::array<ResultList, 5> lists{{
    list<&Lists::user_says>("User", "说说列表", 2, CardKind::message),
    list<&Lists::leaves>("Leave", "留言列表", 1, CardKind::message),
    list<&Lists::friends>("Friends", "好友列表", 4, CardKind::user),
    list<&Lists::forward>("Forward", "转发列表", 2, CardKind::message),
    list<&Lists::other>("Other", "其他列表", 2, CardKind::message),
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
    // Three messages keep HTML; three friends, or no messages, lose it. The rest stay in
    // export_formats() order.
    if (f.format == ExportFormat::html && (cards != CardKind::message || record_count == 0))
      continue;
    offered.push_back(f.format);
  }
  return offered;
}

}  // namespace loomhaven
