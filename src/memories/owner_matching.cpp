#include "memories/owner_matching.h"

#include <cstdint>
#include <unordered_map>

namespace loomhaven::memories {

namespace {

std::int64_t day_key(const DateTime& time) { return time.days_since_epoch(); }

std::int64_t minute_key(const DateTime& time) {
  return day_key(time) * 1440 + time.hour * 60 + time.minute;
}

// Records by one key (minute, day or text), each key's in the records' order.
template <typename Key>
class Buckets {
 public:
  void add(const Key& key, std::size_t record) { records_[key].push_back(record); }

  // The first record under `key` that is not taken and has `text`, now taken.
  std::optional<std::size_t> take(const Key& key, std::string_view text,
                                  std::span<const MatchEntry> records, std::vector<bool>& taken) {
    const auto found = records_.find(key);
    if (found == records_.end()) return std::nullopt;
    for (const std::size_t record : found->second) {
      if (taken[record] || records[record].text != text) continue;
      taken[record] = true;
      return record;
    }
    return std::nullopt;
  }

 private:
  std::unordered_map<Key, std::vector<std::size_t>> records_;
};

enum class Pass { clock_time, date_alone, no_day };

Pass pass_of(const MatchEntry& item) {
  if (!item.time || !day_known(item.grain)) return Pass::no_day;
  return hour_known(item.grain) ? Pass::clock_time : Pass::date_alone;
}

}  // namespace

std::vector<std::optional<std::size_t>> match_records(std::span<const MatchEntry> items,
                                                      std::span<const MatchEntry> records) {
  Buckets<std::int64_t> by_minute;
  Buckets<std::int64_t> by_day;
  Buckets<std::string_view> by_text;
  for (std::size_t r = 0; r < records.size(); ++r) {
    const MatchEntry& record = records[r];
    if (record.text.empty()) continue;
    by_text.add(record.text, r);
    if (!record.time) continue;
    by_minute.add(minute_key(*record.time), r);
    by_day.add(day_key(*record.time), r);
  }

  std::vector<std::optional<std::size_t>> matches(items.size());
  std::vector<bool> taken(records.size(), false);
  // The items whose time tells most go first: a date alone or no day at all must not take
  // the record that an item with its clock time is.
  for (const Pass pass : {Pass::clock_time, Pass::date_alone, Pass::no_day}) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      const MatchEntry& item = items[i];
      if (item.text.empty() || pass_of(item) != pass) continue;
      switch (pass) {
        case Pass::clock_time:
          matches[i] = by_minute.take(minute_key(*item.time), item.text, records, taken);
          break;
        case Pass::date_alone:
          matches[i] = by_day.take(day_key(*item.time), item.text, records, taken);
          break;
        case Pass::no_day:
          matches[i] = by_text.take(item.text, item.text, records, taken);
          break;
      }
    }
  }
  return matches;
}

}  // namespace loomhaven::memories
