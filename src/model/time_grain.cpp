/*
 * Grades a time by whether both ends of its possible range share a day and an hour.
 */
#include "model/time_grain.h"

namespace loomhaven {

TimeGrain grain_of_span(const DateTime& earliest, const DateTime& latest) {
  if (latest < earliest) return TimeGrain::none;
  const bool same_day =
      earliest.year == latest.year && earliest.month == latest.month && earliest.day == latest.day;
  // 23:59 to 00:01 is rough: the date counts, not the span.
  if (!same_day) return TimeGrain::rough;
  return earliest.hour == latest.hour ? TimeGrain::hour : TimeGrain::day;
}

}  // namespace loomhaven
