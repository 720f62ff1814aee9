// How the messages fall onto pages: for each list its months (newest first), each
// month's parts of at most 500 messages, where each message lands (page and anchor), and
// the counts per year and month that the index shows.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "site/site_input.h"

namespace loomhaven::site {

inline constexpr std::size_t messages_per_part = 500;

// A calendar month; year 0 holds the messages without a time.
struct MonthKey {
  int year = 0;
  int month = 0;
  bool undated() const { return year == 0; }
  // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads a defaulted <=>
  auto operator<=>(const MonthKey&) const = default;
};

// "2019年3月", or "无时间" for the undated messages.
std::string month_label(MonthKey key);

// One page: a part of one month of one list.
struct PagePlan {
  const ResultList* list = nullptr;
  MonthKey month;
  std::size_t part = 1;               // counted from 1, newest messages in part 1
  std::size_t parts = 1;              // parts of this month
  std::size_t month_position = 0;     // index into SitePlan::months of its list
  std::vector<std::size_t> messages;  // indexes into the list, newest first
  std::string path;                   // relative to the site folder: "says/2019-03.html"
};

// Where one message is shown.
struct MessagePlace {
  std::size_t page = 0;  // index into SitePlan::pages
  std::string anchor;    // "m" and 16 hexadecimal digits, stable while the text stays
};

struct SitePlan {
  std::vector<PagePlan> pages;  // list by list, months newest first, parts in order
  // For each list, for each message of it (input order), its place.
  std::array<std::vector<MessagePlace>, message_list_count> places;
  // For each list, its months newest first with the index of each month's first part.
  std::array<std::vector<std::pair<MonthKey, std::size_t>>, message_list_count> months;
  // Every month that holds anything, counted per list (all_messages is not counted).
  std::map<MonthKey, MonthCounts> counts;
};

SitePlan plan_site(const SiteInput& input);

// The file of one part of a month of a list: "says/2019-03.html", "says/2019-03-p2.html",
// "says/undated.html".
std::string page_path(const ResultList& list, MonthKey month, std::size_t part);

// The anchor of a message: a digest of its text, so that it stays the same from one
// writing of the site to the next. Texts are unique within the lists, since
// post-processing keeps one message per text.
std::string message_anchor(const SiteMessage& message);

}  // namespace loomhaven::site
