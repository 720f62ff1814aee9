// How complete each of the owner's lists beside the feed is, against the service's own
// count, as the summary, the start page, the status and the site tell it: for every list
// that was walked, its title and figures, the short figure "全部说说 96/96", and for a list
// short of the count the line that says what to do about it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harvest/source_sink.h"
#include "sources/source_page.h"

namespace loomhaven {

class Archive;

struct ListCompleteness {
  sources::SourceKey source = sources::SourceKey::posts;
  std::string_view title;
  SourceFigures figures;
};

// The lists that were walked, in the table's order; none for an archive whose lists were
// never walked.
std::vector<ListCompleteness> list_completeness(Archive& archive);

// "全部说说 {held}/{total}", the records the service still lists that are held against its
// count; "全部说说 {held}" before any count is known.
std::string completeness_figure(const ListCompleteness& list);

// "服务繁忙时少给了 {n} 条，下次更新会继续获取" for a list short of the count; nothing
// otherwise.
std::optional<std::string> shortfall_advice(const ListCompleteness& list);

}  // namespace loomhaven
