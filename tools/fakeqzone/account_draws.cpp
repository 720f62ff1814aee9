#include "fakeqzone/account_draws.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

namespace fakeqzone {

namespace {

std::uint64_t mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

constexpr std::array<std::string_view, friend_count> friend_names = {
    "小红",   "阿杰🎮", "王芳",   "李雷",        "韩梅梅", "张伟",   "刘洋",     "陈静",
    "星星✨",  "杨帆",  "赵敏",   "周杰",        "吴磊",   "林小鹿", "胡一菲",   "曾小贤",
    "陆展博", "关谷",  "唐悠悠", "吕子乔",      "秦羽墨", "张益达", "诸葛大力", "宛瑜",
    "美嘉",   "咖啡☕", "O'Neil", "Tom & Jerry", "阿雅",   "老王"};

}  // namespace

std::uint64_t draw(std::uint32_t seed, int index, int purpose) {
  return mix((std::uint64_t{seed} << 32) ^
             mix(static_cast<std::uint64_t>(index) * 16 + static_cast<std::uint64_t>(purpose)));
}

Person friend_of(std::uint32_t seed, int k) {
  const std::uint64_t number = 10000 + draw(seed, k, 99) % 2000000000ull;
  return {std::to_string(number),
          std::string{friend_names[static_cast<std::size_t>(k) % friend_names.size()]}};
}

int pick_friend(std::uint32_t seed, int index, int purpose) {
  const auto a = draw(seed, index, purpose) % friend_names.size();
  const auto b = draw(seed, index, purpose + 1) % friend_names.size();
  return static_cast<int>(a < b ? a : b);
}

CivilTime civil_from_minutes(long long minutes) {
  long long days = minutes / 1440;
  const auto minute_of_day = static_cast<unsigned>(minutes - days * 1440);
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned day = doy - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  const long long year = static_cast<long long>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day, minute_of_day / 60, minute_of_day % 60};
}

namespace {

// The wall-clock minute and second of a Unix time, counted from 1970 (floored, so that
// the second is never negative).
std::pair<long long, unsigned> wall_minute(long long unix_seconds) {
  const long long wall = unix_seconds + service_offset_seconds;
  long long minute = wall / 60;
  long long second = wall % 60;
  if (second < 0) {
    second += 60;
    --minute;
  }
  return {minute, static_cast<unsigned>(second)};
}

}  // namespace

std::string service_time_text(long long unix_seconds) {
  const auto [minute, second] = wall_minute(unix_seconds);
  const CivilTime t = civil_from_minutes(minute);
  char text[40];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02u:%02u:%02u", t.year, t.month, t.day,
                t.hour, t.minute, second);
  return text;
}

std::string service_date_text(long long unix_seconds) {
  const CivilTime t = civil_from_minutes(wall_minute(unix_seconds).first);
  char text[40];
  std::snprintf(text, sizeof text, "%04lld年%02u月%02u日", t.year, t.month, t.day);
  return text;
}

}  // namespace fakeqzone
