// Reads the time texts printed in the feed ("2019年3月4日 12:34", "昨天 08:00",
// "5分钟前", ...) into local date-times.
#pragma once

#include <optional>
#include <string_view>

#include "model/date_time.h"
#include "model/time_grain.h"
#include "model/timing.h"

namespace loomhaven {

// The span of true times a time text allows around the value read from it: the true time
// lies in [value - before_seconds, value + after_seconds]. "12:34" covers its whole minute,
// "5分钟前" a few minutes either way, "2019年3月4日 12:34:56" that second alone.
struct TimeTolerance {
  long long before_seconds = 0;
  long long after_seconds = 0;
  bool operator==(const TimeTolerance&) const = default;
};

struct ParsedTime {
  DateTime value;
  TimeTolerance tolerance;
};

// How much of the true time a reading pins down: its whole span of allowed times.
TimeGrain grain_of(const ParsedTime& time);

// Reads the feed's Chinese time texts relative to `now`; nothing when it cannot.
std::optional<ParsedTime> parse_chinese_time(std::string_view text, const DateTime& now);
std::optional<DateTime> parse_chinese_date_time(std::string_view text, const DateTime& now);

// What parse_time_strings reads, with its tolerance; nothing where it would fall back to
// the current time (such a value says nothing about when the item was published).
std::optional<ParsedTime> read_time_text(std::string_view time_str, const DateTime& now);

// Never fails: blanks removed, then the text as it is, then with "{year}年" in front,
// and the current local date-time when neither reads.
DateTime parse_time_strings(std::string_view time_str, const Clock& clock = system_clock());

}  // namespace loomhaven
