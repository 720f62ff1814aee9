// When two fetched feed items are the same item: the same author, text and picture, at
// times that the two printed time texts allow to be the same ("3分钟前" on one run and
// "今天 12:30" on the next).
#pragma once

#include <cstdint>
#include <optional>

#include "harvest/feed_parser.h"

namespace loomhaven {

// A hash of the author's number (or none), the text and the picture address: the index
// that finds the records an item may be. Equal fields give equal hashes; the fields are
// still compared, since different fields may share one.
std::int64_t identity_key(const Message& message);

// The span of true times an item's printed time allows, in archive microseconds.
struct TimeSpan {
  std::int64_t low = 0;
  std::int64_t high = 0;
  std::int64_t width() const { return high - low; }
  bool overlaps(const TimeSpan& other) const { return low <= other.high && other.low <= high; }
  bool operator==(const TimeSpan&) const = default;
};

std::optional<TimeSpan> time_span_of(const FeedItem& item);

}  // namespace loomhaven
