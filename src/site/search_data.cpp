/*
 * Writes the search data as a script that assigns one object to a global. Entries of all lists are
 * sorted through index pairs, then written as short arrays that refer to lists, pages and people
 * by position. The people table fills up while the items are written, so it comes last. Strings
 * taken from entries go through append_js_string, which keeps them inside their literals.
 */
#include "site/search_data.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "site/site_lists.h"

namespace loomhaven::site {

namespace {

// Names an entry by position, so sorting moves two numbers, and the same pair finds its place in
// plan.places afterwards.
struct Entry {
  std::size_t list;
  std::size_t index;
};

}  // namespace

// Copies unescaped stretches whole: run is where the pending stretch starts, and flush(end)
// appends it up to, but not including, end. After each escape run must move past the replaced
// bytes, or they would be written twice.
void append_js_string(std::string& out, std::string_view text) {
  out += '"';
  std::size_t run = 0;
  auto flush = [&](std::size_t end) { out.append(text.substr(run, end - run)); };
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, so that UTF-8 bytes from 0x80 up don't count as control characters below 0x20.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\' && c != '<' && c != 0xE2) continue;
    // 0xE2 begins many ordinary characters too. The left quotation mark, E2 80 9C, fails the test
    // and stays in the run, while masking the lowest bit lets A8 and A9 both match.
    if (c == 0xE2) {
      // U+2028 and U+2029 (E2 80 A8/A9) end a line in older script engines.
      if (i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
          (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xA8) {
        flush(i);
        out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
        // Stops on the character's last byte; the loop's own increment then steps past it.
        i += 2;
        run = i + 1;
      }
      continue;
    }
    flush(i);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
        out += escaped;
      }
    }
    run = i + 1;
  }
  flush(text.size());
  out += '"';
}

std::string search_data(const SiteInput& input, const SitePlan& plan) {
  // Uses the plan's lists, so that list numbers here agree with plan.places and the "lists" table.
  const std::vector<std::vector<SiteEntry>> lists = site_entries(input, plan.lists);
  // Authors, once per (number, name) pair: a person who changed names keeps both.
  std::map<std::pair<std::string_view, std::string_view>, std::size_t> people;
  std::vector<std::pair<std::string_view, std::string_view>> people_order;
  std::vector<Entry> entries;
  std::size_t total = 0;
  for (const auto& list : lists) total += list.size();
  entries.reserve(total);
  for (std::size_t l = 0; l < lists.size(); ++l) {
    for (std::size_t i = 0; i < lists[l].size(); ++i) entries.push_back({l, i});
  }
  // Being stable, the sort leaves entries of equal time in list order, then in their order within
  // the list.
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    return lists[a.list][a.index].time > lists[b.list][b.index].time;
  });

  std::string out;
  out.reserve(256 + total * 160);
  out += "window.";
  out += search_global;
  out += " = {\n\"lists\": [";
  for (std::size_t l = 0; l < plan.lists.size(); ++l) {
    if (l > 0) out += ", ";
    out += "[";
    append_js_string(out, plan.lists[l].slug);
    out += ", ";
    append_js_string(out, plan.lists[l].short_title);
    out += "]";
  }
  out += "],\n\"pages\": [";
  for (std::size_t p = 0; p < plan.pages.size(); ++p) {
    if (p > 0) out += ",";
    append_js_string(out, plan.pages[p].path);
  }
  out += "],\n\"items\": [\n";
  bool first = true;
  std::string text;
  for (const Entry& e : entries) {
    const SiteEntry& m = lists[e.list][e.index];
    const MessagePlace& place = plan.places[e.list][e.index];
    // -1 marks an entry with neither number nor name. Otherwise it is a position in "people": the
    // first author gets 0, a second 1, and a later entry by the first gets 0 again.
    long person = -1;
    if (!m.author_uin.empty() || !m.author_name.empty()) {
      const auto [it, fresh] =
          people.try_emplace({m.author_uin, m.author_name}, people_order.size());
      if (fresh) people_order.emplace_back(m.author_uin, m.author_name);
      person = static_cast<long>(it->second);
    }
    if (!first) out += ",\n";
    first = false;
    // An item is list, time, person, text, page and anchor, in that order; the reading script
    // depends on these positions.
    out += "[" + std::to_string(e.list) + ",";
    append_js_string(out, m.time ? m.time->to_text_seconds() : std::string{});
    out += "," + std::to_string(person) + ",";
    // What a post forwards is found with it, on a line of its own.
    text.assign(m.text);
    if (!m.quoted.empty()) {
      if (!text.empty()) text += '\n';
      text += m.quoted;
    }
    append_js_string(out, text);
    out += "," + std::to_string(place.page) + ",\"" + place.anchor + "\"]";
  }
  out += "\n],\n\"people\": [";
  for (std::size_t p = 0; p < people_order.size(); ++p) {
    if (p > 0) out += ",";
    out += "[";
    append_js_string(out, people_order[p].first);
    out += ",";
    append_js_string(out, people_order[p].second);
    out += "]";
  }
  out += "]\n};\n";
  return out;
}

}  // namespace loomhaven::site
