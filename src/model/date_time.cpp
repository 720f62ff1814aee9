/*
 * Checks, prints and shifts calendar date-times by way of std::chrono's day count.
 * days_since_epoch() and with_date_from_days() convert between the date fields and a day number,
 * and plus_seconds() uses both to carry seconds into days. No time zone enters the arithmetic, so
 * each day has 86400 seconds.
 */
#include "model/date_time.h"

#include <chrono>
#include <cstdio>

namespace loomhaven {

namespace {
using std::chrono::day;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

constexpr long long seconds_per_day = 86400;
}  // namespace

bool is_valid_date(int y, int m, int d) {
  // The range test precedes the conversions because a negative month or day would become a huge
  // unsigned value. ok() then settles month lengths and leap years.
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  return year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}
      .ok();
}

std::optional<DateTime> DateTime::make(int y, int mo, int d, int h, int mi, int s, int us) {
  if (!is_valid_date(y, mo, d)) return std::nullopt;
  if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 || us < 0 || us > 999999) {
    return std::nullopt;
  }
  return DateTime{y, mo, d, h, mi, s, us};
}

std::string DateTime::to_text_seconds() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                second);
  return buf;
}

std::string DateTime::to_text() const {
  std::string text = to_text_seconds();
  if (microsecond != 0) {
    char frac[16];
    std::snprintf(frac, sizeof frac, ".%06d", microsecond);
    text += frac;
  }
  return text;
}

long long DateTime::days_since_epoch() const {
  const sys_days days{year_month_day{std::chrono::year{year},
                                     std::chrono::month{static_cast<unsigned>(month)},
                                     std::chrono::day{static_cast<unsigned>(day)}}};
  return days.time_since_epoch().count();
}

DateTime DateTime::with_date_from_days(long long days) const {
  const year_month_day ymd{sys_days{std::chrono::days{days}}};
  // Copying the whole value keeps the time of day; plus_seconds() relies on this to preserve the
  // microsecond.
  DateTime out = *this;
  out.year = static_cast<int>(ymd.year());
  out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  return out;
}

DateTime DateTime::plus_seconds(long long seconds) const {
  long long total =
      days_since_epoch() * seconds_per_day + hour * 3600LL + minute * 60LL + second + seconds;
  long long days = total / seconds_per_day;
  long long rest = total % seconds_per_day;
  // Division truncates towards zero, so a moment before 1970 can leave a negative rest: one second
  // before 1970-01-01 00:00:00 gives days 0 and rest −1, which become day −1 and 86399, that is
  // 23:59:59.
  if (rest < 0) {
    rest += seconds_per_day;
    --days;
  }
  DateTime out = with_date_from_days(days);
  out.hour = static_cast<int>(rest / 3600);
  out.minute = static_cast<int>(rest % 3600 / 60);
  out.second = static_cast<int>(rest % 60);
  return out;
}

}  // namespace loomhaven
