// How the entries fall onto pages: for each list the site shows (the feed's four, and the
// owner's post list and guestbook when walked) its months (newest first), each month's parts
// of at most 500 entries, where each entry lands (page and anchor), and the feed's counts
// per year and month that the index's charts show.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "site/site_input.h"
#include "site/site_lists.h"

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
  std::size_t list = 0;  // index into SitePlan::lists
  MonthKey month;
  std::size_t part = 1;               // counted from 1, newest entries in part 1
  std::size_t parts = 1;              // parts of this month
  std::size_t month_position = 0;     // index into SitePlan::months of its list
  std::vector<std::size_t> messages;  // indexes into the list, newest first
  std::string path;                   // relative to the site folder: "says/2019-03.html"
};

// A month of one list.
struct PlannedMonth {
  MonthKey month;
  std::size_t first_page = 0;  // index into SitePlan::pages of its first part
  std::size_t entries = 0;
};

// Where one message is shown.
struct MessagePlace {
  std::size_t page = 0;  // index into SitePlan::pages
  std::string anchor;    // "m" and 16 hexadecimal digits, stable while the text stays
};

struct SitePlan {
  // The lists, in the site's order; every per-list vector below follows it.
  std::vector<SiteList> lists;
  std::vector<PagePlan> pages;  // list by list, months newest first, parts in order
  // For each list, for each entry of it (input order), its place.
  std::vector<std::vector<MessagePlace>> places;
  // For each list, its months newest first.
  std::vector<std::vector<PlannedMonth>> months;
  // For each feed list whose history is not the list itself (SiteInput::history), where
  // each message of that history is shown; empty for the others.
  std::array<std::vector<EntryRef>, message_list_count> shown_at;
  // Every month that holds anything in the history of the feed's lists, counted per list
  // (all_messages is not counted).
  std::map<MonthKey, MonthCounts> counts;
};

SitePlan plan_site(const SiteInput& input);

// The file of one part of a month of the list whose pages are in folder `slug`:
// "says/2019-03.html", "says/2019-03-p2.html", "says/undated.html".
std::string page_path(std::string_view slug, MonthKey month, std::size_t part);

// The id of a month's row in the index's year → month table of the lists with this index
// prefix: "ym-2019-03", "o-ym-2019-03".
std::string month_row_id(std::string_view index_prefix, MonthKey month);
// The row that leads to a month's pages: in the first table whose lists have the month (the
// feed's before the owner's); none where no list has it.
std::optional<std::string> first_month_row(const SitePlan& plan, MonthKey month);

// The anchor of an entry: "m" and a digest of its anchor key, so that it stays the same
// from one writing of the site to the next.
std::string entry_anchor(std::string_view anchor_key);
// A message's: a digest of its text. Texts are unique within the lists, since
// post-processing keeps one message per text.
std::string message_anchor(const SiteMessage& message);

}  // namespace loomhaven::site
