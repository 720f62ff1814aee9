// What the search bar of a list page or of the picture wall asks for, as the user typed
// it, turned into a filter: the dates read (2019, 2019-03, 2019-03-04, with "-", "/", "."
// or 年月日, full-width digits too; a date range covers whole days, a year or a month
// covers all of it), or the reason they cannot be read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "archive/archive_search.h"

namespace loomhaven {

struct SearchFields {
  std::string text;
  std::string from;
  std::string until;
  // An account number, or empty for everyone.
  std::string person_uin;
};

// The first moment of the date (start) or its last (end): "2019" starts on 1 January at
// 00:00 and ends on 31 December at 23:59:59.999999. Nothing for anything else.
enum class DateEdge { start, end };
std::optional<DateTime> read_filter_date(std::string_view text, DateEdge edge);

// The filter, or a message for the status line: "起始日期无法识别：…",
// "结束日期无法识别：…", "起始日期晚于结束日期". The text is never refused.
std::variant<MessageFilter, std::string> read_search(const SearchFields& fields);

}  // namespace loomhaven
