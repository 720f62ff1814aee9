// Items for the memories' tests, written as short lines: "2023-06-15 09:00" is known to the
// hour, "2023-06-15" to the day alone; any other grain is given.
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "memories/memory_items.h"

namespace loomhaven::memories::testing {

// Holds bare pointers, which must stay valid until ItemsFrom has copied the texts; string literals
// do.
struct Spec {
  Spec(const char* when_text, const char* item_text, std::size_t item_kind = 0,
       const char* author_uin = "10000", const char* picture_file = "",
       std::optional<TimeGrain> given_grain = std::nullopt)
      : when(when_text),
        text(item_text),
        kind(item_kind),
        author(author_uin),
        picture(picture_file),
        grain(given_grain) {}

  const char* when;
  const char* text;
  std::size_t kind;
  const char* author;
  const char* picture;
  std::optional<TimeGrain> grain;
};

// sscanf stops where the text does, so a date alone sets three fields and leaves hour and minute
// as DateTime starts them.
inline DateTime parse_when(const std::string& when) {
  DateTime t;
  std::sscanf(when.c_str(), "%d-%d-%d %d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute);
  return t;
}

// Keeps the texts the items point at.
class ItemsFrom {
 public:
  explicit ItemsFrom(const std::vector<Spec>& specs) {
    MemoryItemsBuilder builder;
    // Numbers the items within each kind from 0.
    std::array<std::size_t, kind_count> next_index{};
    for (const Spec& spec : specs) {
      // The items refer to these strings, so they live in a deque: appending to it moves no
      // earlier element, while a growing vector would leave the items pointing at freed memory.
      const std::string& when = texts_.emplace_back(spec.when);
      // A bare date is exactly 10 characters long, so anything longer has an hour.
      const TimeGrain grain =
          spec.grain.value_or(when.size() > 10 ? TimeGrain::hour : TimeGrain::day);
      const std::string& author = texts_.emplace_back(spec.author);
      const std::string& name = texts_.emplace_back(std::string{"名"} + spec.author);
      builder.add(spec.kind, next_index[spec.kind]++, parse_when(when), grain, author, name,
                  texts_.emplace_back(spec.text), texts_.emplace_back(spec.picture));
    }
    items = builder.finish();
  }
  // A copy's items would still point at the texts of the first object.
  ItemsFrom(const ItemsFrom&) = delete;
  ItemsFrom& operator=(const ItemsFrom&) = delete;

  MemoryItems items;

 private:
  std::deque<std::string> texts_;
};

inline std::vector<std::string> texts_of(const std::vector<const MemoryItem*>& items) {
  std::vector<std::string> texts;
  for (const MemoryItem* item : items) texts.emplace_back(item->text);
  return texts;
}

}  // namespace loomhaven::memories::testing
