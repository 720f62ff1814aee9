// A local wall-clock date-time without a zone, and its text forms.
#pragma once

#include <compare>
#include <optional>
#include <string>

namespace loomhaven {

struct DateTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int microsecond = 0;

  // clang-tidy 14 takes the defaulted comparison for one with a literal 0.
  auto operator<=>(const DateTime&) const = default;  // NOLINT(modernize-use-nullptr)

  // Returns nothing for an impossible date or time (2019-02-30, 24:00), so that a
  // caller never receives a silently wrapped value.
  static std::optional<DateTime> make(int year, int month, int day, int hour = 0, int minute = 0,
                                      int second = 0, int microsecond = 0);

  // The earliest representable value; a message without a time sorts as this.
  static DateTime earliest() { return DateTime{}; }

  // "2019-03-04 12:34:00", with ".000005" appended only when microseconds are not zero.
  std::string to_text() const;
  // "2019-03-04 12:34:00": the same without any fraction of a second.
  std::string to_text_seconds() const;

  // Whole days since 1970-01-01 of the date part, and the reverse; for day arithmetic.
  long long days_since_epoch() const;
  DateTime with_date_from_days(long long days) const;
  // This value moved by a number of seconds (negative goes back), across days.
  DateTime plus_seconds(long long seconds) const;
};

bool is_valid_date(int year, int month, int day);

}  // namespace loomhaven
