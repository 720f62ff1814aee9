#include "site/site_memories.h"

#include <cstdio>

namespace loomhaven::site {

namespace {

// A kind counts within memory_lists(), while the input and the plan are indexed by
// message_list_position(), so the number must be translated before use.
std::size_t list_of(const memories::MemoryItem& item) {
  return message_list_position(*memories::memory_lists()[item.kind]);
}

}  // namespace

memories::MemoryItems site_memory_items(const SiteInput& input) {
  memories::MemoryItemsBuilder builder;
  const auto kinds = memories::memory_lists();
  for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
    const auto& messages = input.history_of(message_list_position(*kinds[kind]));
    for (std::size_t i = 0; i < messages.size(); ++i) {
      const SiteMessage& m = messages[i];
      builder.add(kind, i, m.time, m.time_grain, m.author_uin, m.author_name, m.content, m.picture);
    }
  }
  return builder.finish();
}

const SiteMessage& message_of(const SiteInput& input, const memories::MemoryItem& item) {
  return input.history_of(list_of(item))[item.index];
}

std::string item_link(const SitePlan& plan, const memories::MemoryItem& item) {
  const auto& shown_at = plan.shown_at[list_of(item)];
  const EntryRef ref =
      shown_at.empty() ? EntryRef{list_of(item), item.index} : shown_at[item.index];
  const MessagePlace& place = plan.places[ref.list][ref.index];
  return plan.pages[place.page].path + "#" + place.anchor;
}

std::string year_page_path(int year) { return "years/" + std::to_string(year) + ".html"; }

std::string memory_time_text(const memories::MemoryItem& item) {
  const DateTime& t = item.time;
  char text[32];
  if (item.hour_known) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute);
  } else {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
  }
  return text;
}

}  // namespace loomhaven::site
