// Elapsed and remaining time as the progress lines of the harvest and the picture
// downloads show them.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace loomhaven {

// "12:05" for 12 minutes 5 seconds; "1:02:03" past an hour.
std::string clock_text(std::chrono::seconds duration);

// The estimate from the steps done so far: their average time for each step still to
// come. Nothing before the first step is done.
std::optional<std::chrono::seconds> time_left(std::chrono::seconds elapsed, long long done,
                                              long long total);

}  // namespace loomhaven
