#include "sources/service_time.h"

namespace loomhaven::sources {

std::optional<DateTime> service_time(std::int64_t unix_seconds) {
  // 9999-12-31 23:59:59 at UTC+8.
  constexpr std::int64_t latest = 253402271999 - service_utc_offset_seconds;
  if (unix_seconds < 0 || unix_seconds > latest) return std::nullopt;
  return DateTime{1970, 1, 1}.plus_seconds(unix_seconds + service_utc_offset_seconds);
}

std::int64_t unix_seconds_of_service_time(const DateTime& time) {
  return time.days_since_epoch() * 86400 + time.hour * 3600 + time.minute * 60 + time.second -
         service_utc_offset_seconds;
}

std::optional<std::int64_t> unix_seconds_of_service_text(std::string_view text) {
  // "YYYY-MM-DD HH:MM" with ":SS" after it or not; nothing else around it.
  const auto digits = [&text](std::size_t at, std::size_t count) -> std::optional<int> {
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  if (text.size() != 16 && text.size() != 19) return std::nullopt;
  if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':') return std::nullopt;
  if (text.size() == 19 && text[16] != ':') return std::nullopt;
  const auto year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
  const auto hour = digits(11, 2), minute = digits(14, 2);
  const auto second = text.size() == 19 ? digits(17, 2) : std::optional<int>{0};
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  const auto time = DateTime::make(*year, *month, *day, *hour, *minute, *second);
  if (!time) return std::nullopt;
  return unix_seconds_of_service_time(*time);
}

}  // namespace loomhaven::sources
