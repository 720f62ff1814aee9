/*
 * Builds the start page by appending its sections in order to one string, between open_page and
 * close_page. The numbers come from the input's lists and the plan's counts per month; the links
 * come from the plan's pages, so input and plan must describe the same messages. Avatars pass
 * through the shared LocalFiles. Sections link to each other by id, such as "#lists", so an id and
 * its links have to change together.
 */
#include "site/index_page.h"

#include <cstdio>
#include <optional>

#include "site/site_charts.h"
#include "site/site_html.h"

namespace loomhaven::site {

namespace {

constexpr PageDepth depth{0};

struct Span {
  std::optional<DateTime> newest;
  std::optional<DateTime> oldest;
};

// One pass over every list finds both ends. Undated messages are skipped, so with no dated message
// both stay empty; a single dated one sets both.
Span time_span(const SiteInput& input) {
  Span span;
  for (const auto& list : input.lists) {
    for (const SiteMessage& m : list) {
      if (!m.time) continue;
      if (!span.newest || *m.time > *span.newest) span.newest = m.time;
      if (!span.oldest || *m.time < *span.oldest) span.oldest = m.time;
    }
  }
  return span;
}

void append_profile(std::string& out, const SiteInput& input, const SitePlan& plan,
                    LocalFiles& files) {
  out += "<section class=\"card profile\">";
  append_avatar(out, input.account, files, depth, "avatar big");
  out += "<div class=\"profile-text\"><h1>";
  append_text(out, input.account.username);
  out += "</h1><p class=\"uin\">QQ ";
  append_text(out, input.account.uin);
  out += "</p>";
  const Span span = time_span(input);
  // Both ends are set by the same first dated message, so testing one also covers the other.
  if (span.oldest) {
    out += "<p class=\"span\">";
    append_text(out, span.oldest->to_text_seconds().substr(0, 10));
    out += " — ";
    append_text(out, span.newest->to_text_seconds().substr(0, 10));
    out += "</p>";
  }
  out += "</div><ul class=\"stats\">";
  for (const ResultList* list : message_lists()) {
    // A list opens at its newest month.
    const auto& months = plan.months[message_list_position(*list)];
    // Each entry of months pairs a month with an index into plan.pages. A list without months has
    // no page to open, so its count leads to the month index further down this page.
    const std::string target = months.empty() ? "#lists" : plan.pages[months.front().second].path;
    out += "<li><a href=\"" + target + "\"><b>" +
           grouped(input.lists[message_list_position(*list)].size()) + "</b><span>";
    out += list->short_title;
    out += "</span></a></li>";
  }
  out += "<li><a href=\"people.html\"><b>" + grouped(input.people.size()) +
         "</b><span>人物</span></a></li></ul></section>\n";
}

void append_top_people(std::string& out, const SiteInput& input, LocalFiles& files) {
  if (input.ranking.empty()) return;
  out +=
      "<section class=\"card\"><h2>交互最多的人 <a class=\"more\" href=\"people.html\">全部 "
      "→</a></h2><ol class=\"top-people\">";
  // At most five people are shown, and fewer when the ranking is shorter; the ranking's own order
  // is kept.
  const std::size_t shown = std::min<std::size_t>(5, input.ranking.size());
  for (std::size_t i = 0; i < shown; ++i) {
    const RankedPerson& r = input.ranking[i];
    // The fragment is "p" followed by the account number, and has to match the id that the people
    // page gives each person.
    out += "<li><a href=\"people.html#p";
    append_text(out, r.person.uin);
    out += "\">";
    append_avatar(out, r.person, files, depth);
    out += "<span class=\"name\">";
    append_text(out, r.person.username);
    out += "</span><span class=\"count\">" + grouped(static_cast<std::size_t>(r.count)) +
           " 次</span></a></li>";
  }
  out += "</ol></section>\n";
}

// One table per year, newest first: a row per month, a column per list.
void append_month_index(std::string& out, const SitePlan& plan) {
  out += "<section class=\"card\" id=\"lists\"><h2>按年月浏览</h2>\n";
  if (plan.counts.empty()) out += "<p class=\"empty\">备份里还没有内容。</p>\n";
  // For each list and month, the first page of that month.
  std::array<std::map<MonthKey, std::size_t>, message_list_count> first_page;
  // The plan's pairs become one map per list, so that the table cells below can find a page by
  // month.
  for (std::size_t l = 0; l < message_list_count; ++l) {
    for (const auto& [month, page] : plan.months[l]) first_page[l][month] = page;
  }
  // No year is open yet. Zero would not do as the mark, because undated messages use it as their
  // year.
  int open_year = -1;
  for (auto it = plan.counts.rbegin(); it != plan.counts.rend(); ++it) {
    // Undated messages sort as year 0, the last of a newest-first walk.
    const auto& [month, counts] = *it;
    if (month.year != open_year) {
      // The previous year's table has to be closed before the next heading; the first year has
      // none to close.
      if (open_year != -1) out += "</tbody></table></div>\n";
      open_year = month.year;
      std::size_t year_total = 0;
      // Looks ahead from the year's newest month to its oldest without moving the outer walk,
      // because the heading with the total is written before the rows. With 4 items in March and 6
      // in January of one year, the heading says 10.
      for (auto y = it; y != plan.counts.rend() && y->first.year == month.year; ++y) {
        year_total += y->second.total();
      }
      out += month.undated() ? std::string{"<div class=\"year\" id=\"undated\"><h3>无时间"}
                             : "<div class=\"year\" id=\"y" + std::to_string(month.year) +
                                   "\"><h3>" + std::to_string(month.year) + "年";
      out += "<span class=\"count\">" + grouped(year_total) + " 条</span></h3>";
      out += "<table class=\"months\"><thead><tr><th>月份</th>";
      for (const ResultList* list : message_lists()) {
        out += "<th>";
        out += list->short_title;
        out += "</th>";
      }
      out += "</tr></thead><tbody>";
    }
    if (month.undated()) {
      out += "<tr><th>无时间</th>";
    } else {
      // A row id looks like "ym-2024-05": ten characters and the ending zero, well within the
      // buffer. The padding keeps every month two digits wide.
      char row_id[24];
      std::snprintf(row_id, sizeof row_id, "ym-%04d-%02d", month.year, month.month);
      out +=
          "<tr id=\"" + std::string{row_id} + "\"><th>" + std::to_string(month.month) + "月</th>";
    }
    // Cells go by list position while the header above follows message_lists(), so the two orders
    // must agree or counts land under the wrong title.
    for (std::size_t l = 0; l < message_list_count; ++l) {
      if (counts.per_list[l] == 0) {
        out += "<td class=\"none\">·</td>";
        continue;
      }
      // at() throws when a month has a count but no page, so the plan must give every counted
      // month of a list an entry in months.
      out += "<td><a href=\"" + plan.pages[first_page[l].at(month)].path + "\">" +
             grouped(counts.per_list[l]) + "</a></td>";
    }
    out += "</tr>";
  }
  // The loop closes a table only when another year follows, so the last one is closed here. With
  // no counts, none was opened.
  if (open_year != -1) out += "</tbody></table></div>\n";
  out += "</section>\n";
}

}  // namespace

// The optional parts drop out by themselves: without a ranking there is no people section, and
// without review years no hint about clicking the bars.
std::string index_page(const SiteInput& input, const SitePlan& plan, LocalFiles& files,
                       const std::vector<int>& review_years) {
  std::string out;
  out.reserve(std::size_t{64} * 1024);
  open_page(out, "首页", input.account, depth, "data/memories.js");
  append_profile(out, input, plan, files);
  // Which day is today is known only where the page is read: the script fills this in.
  out +=
      "<section class=\"card memories\" id=\"on-this-day\"><h2>那年今日<span class=\"count\" "
      "id=\"on-this-day-when\"></span></h2><div id=\"on-this-day-years\"><p "
      "class=\"empty\">打开脚本后可以看到往年的今天。</p></div></section>\n";
  out += "<div class=\"grid\">\n<section class=\"card\"><h2>每年的内容</h2>\n";
  append_year_bars(out, plan, review_years);
  if (!review_years.empty()) out += "<p class=\"note\">点一年的柱子，看这一年的回顾。</p>\n";
  out += "</section>\n<section class=\"card\"><h2>活动日历</h2>\n";
  append_activity_calendar(out, plan);
  out += "</section>\n</div>\n";
  append_top_people(out, input, files);
  append_month_index(out, plan);
  close_page(out);
  return out;
}

}  // namespace loomhaven::site
