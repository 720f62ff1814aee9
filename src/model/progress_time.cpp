/*
 * Formats durations and estimates the time left.
 */
#include "model/progress_time.h"

#include <cstdio>

namespace loomhaven {

std::string clock_text(std::chrono::seconds duration) {
  const long long total = duration.count() < 0 ? 0 : duration.count();
  // 3723 seconds give 1, 2 and 3, printed as "1:02:03"; a negative duration counts as zero.
  const long long hours = total / 3600, minutes = total % 3600 / 60, seconds = total % 60;
  char buf[32];
  if (hours > 0) {
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", hours, minutes, seconds);
  } else {
    std::snprintf(buf, sizeof buf, "%lld:%02lld", minutes, seconds);
  }
  return buf;
}

std::optional<std::chrono::seconds> time_left(std::chrono::seconds elapsed, long long done,
                                              long long total) {
  // Also keeps the division below from dividing by zero.
  if (done <= 0) return std::nullopt;
  const long long remaining = total > done ? total - done : 0;
  // Multiplying first loses less to rounding: 10 s for 3 of 10 steps gives 70 / 3 = 23, not 3 * 7
  // = 21.
  return std::chrono::seconds{elapsed.count() * remaining / done};
}

}  // namespace loomhaven
