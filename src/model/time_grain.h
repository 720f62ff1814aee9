// How closely a message's time is known. The feed prints times to the second, the minute,
// the hour, the day alone ("2019年3月4日"), or as a rough distance ("3天前", "2小时前"), and
// sometimes as nothing a reader understands; the time kept is then the moment of reading,
// which says nothing about the item. Memories ask whether the day, or the hour, is known.
#pragma once

#include <cstdint>

#include "model/date_time.h"

namespace loomhaven {

enum class TimeGrain : std::uint8_t {
  none,   // no time, or one the parser could not read
  rough,  // read, but the true time may lie on more than one day
  day,    // the true time lies within one calendar day
  hour,   // ... within one clock hour of one day
};

// The grain of a time whose true value lies somewhere in [earliest, latest].
TimeGrain grain_of_span(const DateTime& earliest, const DateTime& latest);

inline bool day_known(TimeGrain grain) { return grain >= TimeGrain::day; }
inline bool hour_known(TimeGrain grain) { return grain == TimeGrain::hour; }

}  // namespace loomhaven
