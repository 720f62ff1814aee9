#include "site/site_plan.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

namespace loomhaven::site {

namespace {

MonthKey month_of(const SiteEntry& entry) {
  if (!entry.time) return {};
  return {entry.time->year, entry.time->month};
}

// FNV-1a: short, fast and fixed forever, which an anchor needs more than strength.
std::uint64_t text_digest(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : text) {
    // Without the cast, a byte above 127 would be sign-extended where char is signed, and the same
    // text would get different anchors on different platforms.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

}  // namespace

std::string month_label(MonthKey key) {
  if (key.undated()) return "无时间";
  return std::to_string(key.year) + "年" + std::to_string(key.month) + "月";
}

std::string page_path(std::string_view slug, MonthKey month, std::size_t part) {
  std::string path{slug};
  if (month.undated()) {
    path += "/undated";
  } else {
    char name[32];
    std::snprintf(name, sizeof name, "/%04d-%02d", month.year, month.month);
    path += name;
  }
  if (part > 1) path += "-p" + std::to_string(part);
  path += ".html";
  return path;
}

std::string month_row_id(std::string_view index_prefix, MonthKey month) {
  char id[24];
  std::snprintf(id, sizeof id, "ym-%04d-%02d", month.year, month.month);
  return std::string{index_prefix} + id;
}

std::optional<std::string> first_month_row(const SitePlan& plan, MonthKey month) {
  for (std::size_t l = 0; l < plan.lists.size(); ++l) {
    for (const PlannedMonth& planned : plan.months[l]) {
      if (planned.month == month) return month_row_id(plan.lists[l].index_prefix, month);
    }
  }
  return std::nullopt;
}

std::string entry_anchor(std::string_view anchor_key) {
  char anchor[24];
  std::snprintf(anchor, sizeof anchor, "m%016llx",
                static_cast<unsigned long long>(text_digest(anchor_key)));
  return anchor;
}

std::string message_anchor(const SiteMessage& message) { return entry_anchor(message.content); }

SitePlan plan_site(const SiteInput& input) {
  SitePlan plan;
  plan.lists = site_lists(input);
  const std::vector<std::vector<SiteEntry>> all_entries = site_entries(input, plan.lists);
  plan.places.resize(plan.lists.size());
  plan.months.resize(plan.lists.size());
  for (std::size_t l = 0; l < plan.lists.size(); ++l) {
    const SiteList& list = plan.lists[l];
    const std::vector<SiteEntry>& entries = all_entries[l];
    // Months newest first, undated last; each month keeps the list's own order, made
    // newest first in case a caller's list is not.
    std::map<MonthKey, std::vector<std::size_t>, std::greater<>> by_month;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      by_month[month_of(entries[i])].push_back(i);
    }
    auto& places = plan.places[l];
    places.resize(entries.size());
    auto place_month = [&](MonthKey month, std::vector<std::size_t>& indexes) {
      std::stable_sort(indexes.begin(), indexes.end(), [&](std::size_t a, std::size_t b) {
        return entries[a].time > entries[b].time;
      });
      const std::size_t month_position = plan.months[l].size();
      plan.months[l].push_back({month, plan.pages.size(), indexes.size()});
      const std::size_t parts = (indexes.size() + messages_per_part - 1) / messages_per_part;
      for (std::size_t part = 1; part <= parts; ++part) {
        PagePlan page;
        page.list = l;
        page.month = month;
        page.part = part;
        page.parts = parts;
        page.month_position = month_position;
        const std::size_t first = (part - 1) * messages_per_part;
        const std::size_t last = std::min(indexes.size(), first + messages_per_part);
        page.messages.assign(indexes.begin() + static_cast<std::ptrdiff_t>(first),
                             indexes.begin() + static_cast<std::ptrdiff_t>(last));
        page.path = page_path(list.slug, month, part);
        // An anchor is unique within its page: the rare repeated text gets a suffix.
        std::unordered_map<std::string, int> seen;
        for (const std::size_t i : page.messages) {
          std::string anchor = entry_anchor(entries[i].anchor_key);
          const int repeat = ++seen[anchor];
          if (repeat > 1) anchor += "-" + std::to_string(repeat);
          places[i] = MessagePlace{plan.pages.size(), std::move(anchor)};
        }
        plan.pages.push_back(std::move(page));
      }
    };
    // std::greater puts year 0 (undated) last, as it should be.
    for (auto& [month, indexes] : by_month) place_month(month, indexes);
  }
  // The charts count the history, where the owner's lists have their entries once each.
  for (std::size_t l = 0; l < message_list_count; ++l) {
    if (input.history[l]) plan.shown_at[l] = input.history[l]->shown_at;
    for (const SiteMessage& m : input.history_of(l)) {
      const MonthKey month = m.time ? MonthKey{m.time->year, m.time->month} : MonthKey{};
      MonthCounts& counts = plan.counts[month];
      counts.year = month.year;
      counts.month = month.month;
      ++counts.per_list[l];
    }
  }
  return plan;
}

}  // namespace loomhaven::site
