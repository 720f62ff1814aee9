#include "memories/memory_items.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace loomhaven::memories {

namespace {

std::array<const ResultList*, kind_count> find_memory_lists() {
  std::array<const ResultList*, kind_count> found{};
  std::size_t n = 0;
  for (const ResultList& list : result_lists()) {
    if (!list.memories) continue;
    if (n == found.size()) throw std::logic_error("kind_count is out of date");
    found[n++] = &list;
  }
  if (n != found.size()) throw std::logic_error("kind_count is out of date");
  return found;
}

}  // namespace

std::span<const ResultList* const> memory_lists() {
  static const std::array<const ResultList*, kind_count> lists = find_memory_lists();
  return lists;
}

void MemoryItemsBuilder::add(std::size_t kind, std::size_t index,
                             const std::optional<DateTime>& time, TimeGrain grain,
                             std::string_view author_uin, std::string_view author_name,
                             std::string_view text, std::string_view picture) {
  // An item without a known day leaves only a count under its kind, so no later step can match it
  // to a day or a year.
  if (!time || !day_known(grain)) {
    ++items_.undated[kind];
    return;
  }
  items_.dated.push_back(
      MemoryItem{kind, index, *time, hour_known(grain), author_uin, author_name, text, picture});
}

MemoryItems MemoryItemsBuilder::finish() {
  // The sort is stable, so equal times stay in the order of the add() calls.
  std::stable_sort(items_.dated.begin(), items_.dated.end(),
                   [](const MemoryItem& a, const MemoryItem& b) { return a.time > b.time; });
  // The items are moved out of the builder, which makes this the last call on it.
  return std::move(items_);
}

MemoryItems memory_items(const Lists& lists) {
  MemoryItemsBuilder builder;
  const auto kinds = memory_lists();
  for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
    const std::vector<MessagePtr>& messages = *kinds[kind]->messages_in(lists);
    for (std::size_t i = 0; i < messages.size(); ++i) {
      // A null message is skipped but still takes up its index, so message_of() finds the right
      // record.
      if (!messages[i]) continue;
      const Message& m = *messages[i];
      const std::string_view no_text;
      builder.add(kind, i, m.time, m.time_grain, m.user ? m.user->uin : no_text,
                  m.user ? m.user->username : no_text, m.content ? *m.content : no_text,
                  m.images ? *m.images : no_text);
    }
  }
  return builder.finish();
}

const MessagePtr& message_of(const Lists& lists, const MemoryItem& item) {
  return (*memory_lists()[item.kind]->messages_in(lists))[item.index];
}

std::string chinese_date(int year, int month, int day) {
  return std::to_string(year) + "年" + std::to_string(month) + "月" + std::to_string(day) + "日";
}

}  // namespace loomhaven::memories
