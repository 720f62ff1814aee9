// What every generated part of the account (the feed, the post list, the guestbook) draws
// on: numbers fixed by (seed, index, purpose), the owner's friends, and the service's
// wall clock (UTC+8) counted in minutes since 1970-01-01 00:00.
#pragma once

#include <cstdint>
#include <string>

namespace fakeqzone {

// A number fixed by the seed, the item's index and what it is drawn for: the same three
// always give the same number, so any item can be made alone.
std::uint64_t draw(std::uint32_t seed, int index, int purpose);

struct Person {
  std::string uin, name;
};

// The owner's k-th friend (k < friend_count): the same person wherever they appear.
inline constexpr int friend_count = 30;
Person friend_of(std::uint32_t seed, int k);
// Busy friends show up more often: the lower of two draws.
int pick_friend(std::uint32_t seed, int index, int purpose);

struct CivilTime {
  long long year;
  unsigned month, day, hour, minute;
};
CivilTime civil_from_minutes(long long minutes);

// The newest item of the feed is from this minute (2024-05-20 21:30); the account runs
// back from it.
inline constexpr long long newest_minute = 28604010;
inline constexpr long long newest_year = 2024;

// The service's wall clock is 8 hours ahead of UTC: the Unix time of a wall-clock minute.
inline constexpr long long service_offset_seconds = 8LL * 3600;
inline long long unix_seconds_of_minute(long long minutes) {
  return minutes * 60 - service_offset_seconds;
}
// A Unix time as the service writes it on its wall clock: "2024-05-20 21:30:05".
std::string service_time_text(long long unix_seconds);
// Its day alone, as the post list shows it: "2024年05月20日".
std::string service_date_text(long long unix_seconds);

}  // namespace fakeqzone
