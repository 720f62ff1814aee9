#include "model/result_lists.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

namespace loomhaven {

namespace {

enum class Memories { yes, no };

constexpr ResultList message_list(std::string_view key, std::string_view title,
                                  std::string_view short_title, std::string_view slug,
                                  int page_size, std::vector<MessagePtr> Lists::*member,
                                  Memories memories) {
  return {key,  title, short_title, slug, page_size, CardKind::message, memories == Memories::yes,
          member, nullptr};
}

constexpr ResultList people_list(std::string_view key, std::string_view title,
                                 std::string_view short_title, int page_size,
                                 std::vector<UserPtr> Lists::*member) {
  return {key, title, short_title, {}, page_size, CardKind::user, false, nullptr, member};
}

const std::array<ResultList, result_list_count> lists{{
    message_list("User", "说说列表", "说说", "says", 2, &Lists::user_says, Memories::yes),
    message_list("Leave", "留言列表", "留言", "leaves", 1, &Lists::leaves, Memories::yes),
    people_list("Friends", "好友列表", "好友", 4, &Lists::friends),
    message_list("Forward", "转发列表", "转发", "forwards", 2, &Lists::forward, Memories::yes),
    message_list("Other", "其他列表", "其他", "others", 2, &Lists::other, Memories::no),
}};

// Collects the entries that hold messages and checks that their number equals message_list_count,
// which sizes the count arrays.
std::array<const ResultList*, message_list_count> find_message_lists() {
  std::array<const ResultList*, message_list_count> found{};
  std::size_t n = 0;
  for (const ResultList& list : lists) {
    if (list.messages == nullptr) continue;
    // Checked before the write, so a table with too many message lists throws instead of writing
    // past the array.
    if (n == found.size()) throw std::logic_error("message_list_count is out of date");
    found[n++] = &list;
  }
  if (n != found.size()) throw std::logic_error("message_list_count is out of date");
  return found;
}

}  // namespace

// Empty pointers are dropped here but counted by size(), so the two can differ.
std::vector<ListRecord> ResultList::records(const Lists& from) const {
  if (messages != nullptr) return to_list_records(from.*messages);
  if (people != nullptr) return to_list_records(from.*people);
  return {};
}

std::size_t ResultList::size(const Lists& from) const {
  if (messages != nullptr) return (from.*messages).size();
  if (people != nullptr) return (from.*people).size();
  return 0;
}

const std::vector<MessagePtr>* ResultList::messages_in(const Lists& from) const {
  return messages != nullptr ? &(from.*messages) : nullptr;
}

std::span<const ResultList> result_lists() { return lists; }

const ResultList* find_result_list(std::string_view key) {
  const auto* found =
      std::find_if(lists.begin(), lists.end(), [key](const ResultList& l) { return l.key == key; });
  return found == lists.end() ? nullptr : &*found;
}

std::span<const ResultList* const> message_lists() {
  static const std::array<const ResultList*, message_list_count> found = find_message_lists();
  return found;
}

const ResultList& own_posts() {
  // Found by member pointer rather than by key or position, so reordering or renaming entries does
  // not affect it. The result is dereferenced unchecked: the table must keep an entry for
  // user_says.
  static const ResultList& posts =
      *std::find_if(lists.begin(), lists.end(),
                    [](const ResultList& l) { return l.messages == &Lists::user_says; });
  return posts;
}

std::size_t list_position(const ResultList& list) {
  // Pointer arithmetic, so the argument must be an element of the table itself, not a copy of one.
  return static_cast<std::size_t>(&list - lists.data());
}

std::size_t message_list_position(const ResultList& list) {
  const auto found = message_lists();
  // Differs from list_position() once a list of people comes before: "Forward" is 3 there and 2
  // here. A list of people gives 4, which is no valid index into per_list.
  return static_cast<std::size_t>(std::find(found.begin(), found.end(), &list) - found.begin());
}

std::vector<ExportFormat> formats_offered(CardKind cards, std::size_t record_count) {
  std::vector<ExportFormat> offered;
  for (const ExportFormatInfo& f : export_formats()) {
    if (f.format == ExportFormat::html && (cards != CardKind::message || record_count == 0))
      continue;
    offered.push_back(f.format);
  }
  return offered;
}

ListCounts count_lists(const Lists& from) {
  ListCounts counts;
  for (const ResultList& list : lists) counts.per_list[list_position(list)] = list.size(from);
  counts.all_messages = from.all_messages.size();
  return counts;
}

std::size_t MonthCounts::total() const {
  std::size_t sum = 0;
  for (const std::size_t n : per_list) sum += n;
  return sum;
}

std::vector<MonthCounts> count_months(const Lists& from) {
  // The map sorts by year, then month, so December 2019 comes before January 2020 and no later
  // sort is needed.
  std::map<std::pair<int, int>, MonthCounts> months;
  const auto month_of = [&months](const Message& message) -> MonthCounts& {
    // Creates a zeroed entry on first use. Callers must have checked that the message has a time.
    MonthCounts& counts = months[{message.time->year, message.time->month}];
    counts.year = message.time->year;
    counts.month = message.time->month;
    return counts;
  };
  for (const MessagePtr& message : from.all_messages) {
    if (message && message->time) ++month_of(*message).all_messages;
  }
  // A separate pass from the one over all_messages, so total() is a sum of its own, and a month
  // found in either pass gets a row.
  for (const ResultList* list : message_lists()) {
    const std::size_t position = message_list_position(*list);
    for (const MessagePtr& message : *list->messages_in(from)) {
      if (message && message->time) ++month_of(*message).per_list[position];
    }
  }
  std::vector<MonthCounts> ordered;
  ordered.reserve(months.size());
  for (auto& [key, counts] : months) ordered.push_back(counts);
  return ordered;
}

}  // namespace loomhaven
