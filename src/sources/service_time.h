// The service's times are Unix seconds; they are shown in the service's own local time
// (UTC+8, as the feed prints its times), whatever zone the computer is in.
#pragma once

#include <cstdint>
#include <optional>

#include "model/date_time.h"

namespace loomhaven::sources {

inline constexpr std::int64_t service_utc_offset_seconds = 8 * 3600;

// The wall-clock time of the service at that moment; nothing for a time before 1970 or
// past the year 9999, which no real post has.
std::optional<DateTime> service_time(std::int64_t unix_seconds);

}  // namespace loomhaven::sources
