#include "memories/owner_matching.h"

#include <cstdint>
#include <unordered_map>

namespace loomhaven::memories {

namespace {

std::int64_t day_key(const DateTime& time) { return time.days_since_epoch(); }

std::int64_t minute_key(const DateTime& time) {
  return day_key(time) * 1440 + std::int64_t{time.hour} * 60 + time.minute;
}

// The records under one key (minute, day or text), each key's in the records' order:
// one hash entry per key and a chain through the records, so that building it costs a
// lookup per record and no list per key.
template <typename Key>
class RecordIndex {
 public:
  template <typename KeyOf>
  RecordIndex(std::span<const MatchEntry> records, KeyOf key_of)
      : records_(records), next_(records.size(), none) {
    first_.reserve(records.size());
    // Back to front, so that each chain runs front to back.
    for (std::size_t r = records.size(); r-- > 0;) {
      if (records[r].text.empty()) continue;
      const std::optional<Key> key = key_of(records[r]);
      if (!key) continue;
      const auto [slot, inserted] = first_.try_emplace(*key, r);
      if (!inserted) {
        next_[r] = slot->second;
        slot->second = r;
      }
    }
  }

  // The first record under `key` that is not taken and has `text`, now taken.
  std::optional<std::size_t> take(const Key& key, std::string_view text,
                                  std::vector<bool>& taken) const {
    const auto found = first_.find(key);
    if (found == first_.end()) return std::nullopt;
    for (std::size_t r = found->second; r != none; r = next_[r]) {
      if (taken[r] || records_[r].text != text) continue;
      taken[r] = true;
      return r;
    }
    return std::nullopt;
  }

 private:
  static constexpr std::size_t none = static_cast<std::size_t>(-1);
  std::span<const MatchEntry> records_;
  std::unordered_map<Key, std::size_t> first_;
  std::vector<std::size_t> next_;
};

enum class Pass { clock_time, date_alone, no_day };

Pass pass_of(const MatchEntry& item) {
  if (!item.time || !day_known(item.grain)) return Pass::no_day;
  return hour_known(item.grain) ? Pass::clock_time : Pass::date_alone;
}

// Takes for each item of `pass` its record under the key `key_of` gives both, the index
// made only when the pass has any item.
template <typename Key, typename KeyOf>
void match_pass(Pass pass, std::span<const MatchEntry> items, std::span<const MatchEntry> records,
                KeyOf key_of, std::vector<bool>& taken,
                std::vector<std::optional<std::size_t>>& matches) {
  std::optional<RecordIndex<Key>> index;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MatchEntry& item = items[i];
    if (item.text.empty() || pass_of(item) != pass) continue;
    if (!index) index.emplace(records, key_of);
    matches[i] = index->take(*key_of(item), item.text, taken);
  }
}

}  // namespace

std::vector<std::optional<std::size_t>> match_records(std::span<const MatchEntry> items,
                                                      std::span<const MatchEntry> records) {
  std::vector<std::optional<std::size_t>> matches(items.size());
  std::vector<bool> taken(records.size(), false);
  // The items whose time tells most go first: a date alone or no day at all must not take
  // the record that an item with its clock time is.
  match_pass<std::int64_t>(
      Pass::clock_time, items, records,
      [](const MatchEntry& e) {
        return e.time ? std::optional(minute_key(*e.time)) : std::nullopt;
      },
      taken, matches);
  match_pass<std::int64_t>(
      Pass::date_alone, items, records,
      [](const MatchEntry& e) { return e.time ? std::optional(day_key(*e.time)) : std::nullopt; },
      taken, matches);
  match_pass<std::string_view>(
      Pass::no_day, items, records, [](const MatchEntry& e) { return std::optional(e.text); },
      taken, matches);
  return matches;
}

}  // namespace loomhaven::memories
