/*
 * Writes the script that assigns the memories to one global of the page: the kinds with their list
 * positions, then the dated items grouped by month and day across all years. Grouping comes first,
 * so each day is written once with its items in the order they came.
 */
#include "site/memory_data.h"

#include <cstdio>
#include <map>

#include "model/utf8.h"
#include "site/search_data.h"
#include "site/site_html.h"
#include "site/site_memories.h"

namespace loomhaven::site {

namespace {

// The index reads the data: pictures are paths from the site folder.
constexpr PageDepth index_depth{0};

// The first `length` characters, and "…" when there were more.
std::string shortened(std::string_view text, std::size_t length) {
  // utf8::next moves pos past one character at a time, so the cut never falls inside a multi-byte
  // character.
  std::size_t pos = 0;
  for (std::size_t n = 0; n < length && pos < text.size(); ++n) utf8::next(text, pos);
  // Text of exactly `length` characters ends here too and gets no "…".
  if (pos >= text.size()) return std::string{text};
  return std::string{text.substr(0, pos)} + "…";
}

}  // namespace

std::string memory_data(const memories::MemoryItems& items, const SitePlan& plan,
                        LocalFiles& files) {
  // The map sorts the days from January to December. It holds pointers into `items`, which stays
  // unchanged while they are in use.
  std::map<std::pair<int, int>, std::vector<const memories::MemoryItem*>> days;
  for (const memories::MemoryItem& item : items.dated) {
    days[{item.time.month, item.time.day}].push_back(&item);
  }
  std::string out;
  out.reserve(256 + items.dated.size() * 200);
  out += "window.";
  out += memories_global;
  out += " = {\n\"kinds\": [";
  for (std::size_t k = 0; k < memories::kind_count; ++k) {
    if (k > 0) out += ", ";
    out += "[";
    append_js_string(out, memories::memory_lists()[k]->short_title);
    out += ", " + std::to_string(message_list_position(*memories::memory_lists()[k])) + "]";
  }
  out += "],\n\"days\": {";
  bool first_day = true;
  for (const auto& [day, day_items] : days) {
    // A key such as "05-01" takes five characters and the ending zero.
    char key[8];
    std::snprintf(key, sizeof key, "%02d-%02d", day.first, day.second);
    out += first_day ? "\n\"" : ",\n\"";
    first_day = false;
    out += key;
    out += "\": [";
    bool first_item = true;
    for (const memories::MemoryItem* item : day_items) {
      out += first_item ? "\n[" : ",\n[";
      first_item = false;
      // Each item is an array without names: year, kind, time text, shortened text, picture, link.
      // The page's script must read the same positions. The kind is an index into "kinds" above.
      out += std::to_string(item->time.year) + "," + std::to_string(item->kind) + ",";
      append_js_string(out, memory_time_text(*item));
      out += ",";
      append_js_string(out, shortened(item->text, memory_text_length));
      out += ",";
      const std::string picture{item->picture};
      // A picture that is not on disk becomes an empty string, which keeps the link in its place.
      append_js_string(out,
                       files.has(picture) ? index_depth.to_account() + picture : std::string{});
      out += ",";
      append_js_string(out, item_link(plan, *item));
      out += "]";
    }
    out += "]";
  }
  out += "\n}};\n";
  return out;
}

}  // namespace loomhaven::site
