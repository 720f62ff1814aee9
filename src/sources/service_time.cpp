#include "sources/service_time.h"

namespace loomhaven::sources {

std::optional<DateTime> service_time(std::int64_t unix_seconds) {
  // 9999-12-31 23:59:59 at UTC+8.
  constexpr std::int64_t latest = 253402271999 - service_utc_offset_seconds;
  if (unix_seconds < 0 || unix_seconds > latest) return std::nullopt;
  return DateTime{1970, 1, 1}.plus_seconds(unix_seconds + service_utc_offset_seconds);
}

}  // namespace loomhaven::sources
