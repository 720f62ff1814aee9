/*
 * Turns a calendar date-time into a signed count of microseconds and back by plain day arithmetic,
 * with no time zone applied.
 */
#include "archive/archive_time.h"

namespace loomhaven::archive_time {

namespace {
constexpr std::int64_t seconds_per_day = 86400;
constexpr std::int64_t micros_per_day = seconds_per_day * micros_per_second;
}  // namespace

std::int64_t to_micros(const DateTime& time) {
  const std::int64_t seconds = time.days_since_epoch() * seconds_per_day + time.hour * 3600LL +
                               time.minute * 60LL + time.second;
  return seconds * micros_per_second + time.microsecond;
}

DateTime from_micros(std::int64_t micros) {
  std::int64_t days = micros / micros_per_day;
  std::int64_t rest = micros % micros_per_day;
  // Division rounds toward zero, so a time before 1970 leaves a negative rest. For -1, day 0 and
  // rest -1 become day -1 and rest 86399999999, which is 1969-12-31 23:59:59.999999.
  if (rest < 0) {
    rest += micros_per_day;
    --days;
  }
  DateTime out = DateTime{}.with_date_from_days(days);
  const std::int64_t seconds = rest / micros_per_second;
  out.hour = static_cast<int>(seconds / 3600);
  out.minute = static_cast<int>(seconds % 3600 / 60);
  out.second = static_cast<int>(seconds % 60);
  out.microsecond = static_cast<int>(rest % micros_per_second);
  return out;
}

std::optional<DateTime> readable(std::int64_t micros) {
  static const std::int64_t first = to_micros(DateTime{1, 1, 1, 0, 0, 0, 0});
  static const std::int64_t last = to_micros(DateTime{9999, 12, 31, 23, 59, 59, 999999});
  // Checked before converting, so that from_micros gets only days within the range.
  if (micros < first || micros > last) return std::nullopt;
  return from_micros(micros);
}

}  // namespace loomhaven::archive_time
