// How the archive stores a local wall-clock date-time: whole microseconds since
// 1970-01-01 00:00 of the same wall clock, so that values order and subtract as numbers.
#pragma once

#include <cstdint>
#include <optional>

#include "model/date_time.h"

namespace loomhaven::archive_time {

inline constexpr std::int64_t micros_per_second = 1000000;

std::int64_t to_micros(const DateTime& time);
DateTime from_micros(std::int64_t micros);
// A stored time as a date-time, or nothing outside the years 1 to 9999: a file from
// elsewhere may hold any number, which no chart or page should have to reach.
std::optional<DateTime> readable(std::int64_t micros);

}  // namespace loomhaven::archive_time
