// Reads the time texts printed in the feed ("2019年3月4日 12:34", "昨天 08:00",
// "5分钟前", ...) into local date-times.
#pragma once

#include <optional>
#include <string_view>

#include "model/date_time.h"
#include "model/timing.h"

namespace loomhaven {

// Reads the feed's Chinese time texts relative to `now`; nothing when it cannot.
std::optional<DateTime> parse_chinese_date_time(std::string_view text, const DateTime& now);

// Never fails: blanks removed, then the text as it is, then with "{year}年" in front,
// and the current local date-time when neither reads.
DateTime parse_time_strings(std::string_view time_str, const Clock& clock = system_clock());

}  // namespace loomhaven
