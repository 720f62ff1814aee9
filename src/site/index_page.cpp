#include "site/index_page.h"

#include <optional>

#include "harvest/list_walk.h"
#include "site/site_charts.h"
#include "site/site_html.h"
#include "sources/source_page.h"

namespace loomhaven::site {

namespace {

constexpr PageDepth depth{0};

struct Span {
  std::optional<DateTime> newest;
  std::optional<DateTime> oldest;
};

Span time_span(const SiteInput& input, const SitePlan& plan) {
  Span span;
  for (const auto& list : site_entries(input, plan.lists)) {
    for (const SiteEntry& e : list) {
      if (!e.time) continue;
      if (!span.newest || *e.time > *span.newest) span.newest = e.time;
      if (!span.oldest || *e.time < *span.oldest) span.oldest = e.time;
    }
  }
  return span;
}

// The id of the index's year → month table of the lists with this prefix.
std::string table_id(std::string_view index_prefix) { return std::string{index_prefix} + "lists"; }

void append_profile(std::string& out, const SiteInput& input, const SitePlan& plan,
                    LocalFiles& files) {
  out += "<section class=\"card profile\">";
  append_avatar(out, input.account, files, depth, "avatar big");
  out += "<div class=\"profile-text\"><h1>";
  append_text(out, input.account.username);
  out += "</h1><p class=\"uin\">QQ ";
  append_text(out, input.account.uin);
  out += "</p>";
  const Span span = time_span(input, plan);
  if (span.oldest) {
    out += "<p class=\"span\">";
    append_text(out, span.oldest->to_text_seconds().substr(0, 10));
    out += " — ";
    append_text(out, span.newest->to_text_seconds().substr(0, 10));
    out += "</p>";
  }
  out += "</div><ul class=\"stats\">";
  for (std::size_t l = 0; l < plan.lists.size(); ++l) {
    // A list opens at its newest month.
    const auto& months = plan.months[l];
    const std::string target = months.empty() ? "#" + table_id(plan.lists[l].index_prefix)
                                              : plan.pages[months.front().first_page].path;
    std::size_t entries = 0;
    for (const PlannedMonth& month : months) entries += month.entries;
    out += "<li><a href=\"" + target + "\"><b>" + grouped(entries) + "</b><span>";
    out += plan.lists[l].short_title;
    out += "</span></a></li>";
  }
  out += "<li><a href=\"people.html\"><b>" + grouped(input.people.size()) +
         "</b><span>人物</span></a></li></ul></section>\n";
}

// How complete the owner's lists are against the service's own counts, as the status says
// it; what is missing stands out.
void append_figures(std::string& out, const SiteInput& input) {
  std::vector<std::pair<std::string_view, const sources::SourceFigures*>> shown;
  if (input.owner.posts && input.owner.posts_figures) {
    shown.emplace_back(sources::list_source(sources::SourceKey::posts).title,
                       &*input.owner.posts_figures);
  }
  if (input.owner.guestbook && input.owner.guestbook_figures) {
    shown.emplace_back(sources::list_source(sources::SourceKey::guestbook).title,
                       &*input.owner.guestbook_figures);
  }
  if (shown.empty()) return;
  const auto append_words = [&out](const FiguresWords& words) {
    out += "<li>";
    append_text(out, words.counted);
    if (!words.shortfall.empty()) {
      out += "<span class=\"short\">";
      append_text(out, words.shortfall);
      out += "</span>";
    }
    append_text(out, words.rest);
    out += "</li>";
  };
  out += "<section class=\"card\" id=\"completeness\"><h2>备份完整度</h2><ul class=\"figures\">";
  for (const auto& [title, figures] : shown) {
    append_words(source_figures_words(title, *figures));
    if (const auto pictures = source_pictures_words(title, *figures)) append_words(*pictures);
  }
  out += "</ul></section>\n";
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

// One table per year, newest first: a row per month, a column per list of `lists` (indexes
// into the plan's lists, which share one index prefix).
void append_month_index(std::string& out, const SitePlan& plan,
                        const std::vector<std::size_t>& lists, std::string_view heading,
                        std::string_view empty_words) {
  const std::string prefix{plan.lists[lists.front()].index_prefix};
  out += "<section class=\"card\" id=\"" + table_id(prefix) + "\"><h2>";
  out += heading;
  out += "</h2>\n";
  // Every month that holds anything in one of the lists: each list's count and first page.
  struct Cell {
    std::size_t entries = 0;
    std::size_t first_page = 0;
  };
  std::map<MonthKey, std::vector<Cell>> rows;
  for (std::size_t column = 0; column < lists.size(); ++column) {
    for (const PlannedMonth& month : plan.months[lists[column]]) {
      auto& row = rows[month.month];
      row.resize(lists.size());
      row[column] = {month.entries, month.first_page};
    }
  }
  if (rows.empty()) {
    out += "<p class=\"empty\">";
    out += empty_words;
    out += "</p>\n";
  }
  int open_year = -1;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    // Undated entries sort as year 0, the last of a newest-first walk.
    const auto& [month, cells] = *it;
    if (month.year != open_year) {
      if (open_year != -1) out += "</tbody></table></div>\n";
      open_year = month.year;
      std::size_t year_total = 0;
      for (auto y = it; y != rows.rend() && y->first.year == month.year; ++y) {
        for (const Cell& cell : y->second) year_total += cell.entries;
      }
      out += month.undated()
                 ? "<div class=\"year\" id=\"" + prefix + "undated\"><h3>无时间"
                 : "<div class=\"year\" id=\"" + prefix + "y" + std::to_string(month.year) +
                       "\"><h3>" + std::to_string(month.year) + "年";
      out += "<span class=\"count\">" + grouped(year_total) + " 条</span></h3>";
      out += "<table class=\"months\"><thead><tr><th>月份</th>";
      for (const std::size_t l : lists) {
        out += "<th>";
        out += plan.lists[l].short_title;
        out += "</th>";
      }
      out += "</tr></thead><tbody>";
    }
    if (month.undated()) {
      out += "<tr><th>无时间</th>";
    } else {
      out += "<tr id=\"" + month_row_id(prefix, month) + "\"><th>" + std::to_string(month.month) +
             "月</th>";
    }
    for (const Cell& cell : cells) {
      if (cell.entries == 0) {
        out += "<td class=\"none\">·</td>";
        continue;
      }
      out += "<td><a href=\"" + plan.pages[cell.first_page].path + "\">" + grouped(cell.entries) +
             "</a></td>";
    }
    out += "</tr>";
  }
  if (open_year != -1) out += "</tbody></table></div>\n";
  out += "</section>\n";
}

// The feed's lists in one table, the owner's lists (when walked) in another.
void append_month_indexes(std::string& out, const SitePlan& plan) {
  std::vector<std::size_t> feed;
  std::vector<std::size_t> owner;
  std::string owner_titles;
  for (std::size_t l = 0; l < plan.lists.size(); ++l) {
    if (plan.lists[l].kind == SiteListKind::feed) {
      feed.push_back(l);
      continue;
    }
    if (!owner.empty()) owner_titles += "与";
    owner_titles += plan.lists[l].short_title;
    owner.push_back(l);
  }
  append_month_index(out, plan, feed, "按年月浏览", "备份里还没有内容。");
  if (!owner.empty()) {
    append_month_index(out, plan, owner, owner_titles + " · 按年月浏览", "这里还没有内容。");
  }
}

}  // namespace

std::string index_page(const SiteInput& input, const SitePlan& plan, LocalFiles& files,
                       const std::vector<int>& review_years) {
  std::string out;
  out.reserve(std::size_t{64} * 1024);
  open_page(out, "首页", input.account, depth, "data/memories.js");
  append_profile(out, input, plan, files);
  append_figures(out, input);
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
  append_month_indexes(out, plan);
  close_page(out);
  return out;
}

}  // namespace loomhaven::site
