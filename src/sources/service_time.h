// The service's times are Unix seconds; they are shown in the service's own local time
// (UTC+8, as the feed prints its times), whatever zone the computer is in.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/date_time.h"

namespace loomhaven::sources {

inline constexpr std::int64_t service_utc_offset_seconds = std::int64_t{8} * 3600;

// The wall-clock time of the service at that moment; nothing for a time before 1970 or
// past the year 9999, which no real post has.
std::optional<DateTime> service_time(std::int64_t unix_seconds);

// The moment a wall-clock time of the service stands for, in Unix seconds.
std::int64_t unix_seconds_of_service_time(const DateTime& time);

// A time the service writes as text, "2024-05-01 08:30:00" (the seconds may be left out),
// as Unix seconds; nothing for any other text.
std::optional<std::int64_t> unix_seconds_of_service_text(std::string_view text);

}  // namespace loomhaven::sources
