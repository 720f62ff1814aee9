#include "site/site_charts.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "site/site_html.h"

namespace loomhaven::site {

namespace {

struct YearRange {
  int first = 0;
  int last = -1;
  bool empty() const { return last < first; }
};

YearRange dated_years(const SitePlan& plan) {
  YearRange range;
  for (const auto& [month, counts] : plan.counts) {
    if (month.undated()) continue;
    if (range.empty()) range = {month.year, month.year};
    range.first = std::min(range.first, month.year);
    range.last = std::max(range.last, month.year);
  }
  return range;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

void append_year_bars(std::string& out, const SitePlan& plan) {
  const YearRange years = dated_years(plan);
  if (years.empty()) {
    out += "<p class=\"empty\">还没有带时间的内容。</p>\n";
    return;
  }
  const int year_count = years.last - years.first + 1;
  std::vector<MonthCounts> per_year(static_cast<std::size_t>(year_count));
  for (const auto& [month, counts] : plan.counts) {
    if (month.undated()) continue;
    auto& year = per_year[static_cast<std::size_t>(month.year - years.first)];
    for (std::size_t l = 0; l < message_list_count; ++l) year.per_list[l] += counts.per_list[l];
  }
  std::size_t highest = 1;
  for (const auto& year : per_year) highest = std::max(highest, year.total());

  // Few years get wide bars, many years narrow ones, so the chart fills its card.
  const double step = std::clamp(480.0 / year_count, 40.0, 80.0);
  const double bar = step * 0.7;
  constexpr double plot_top = 18;
  constexpr double plot_height = 150;
  const double width = 8 + step * year_count;
  const double height = plot_top + plot_height + 22;
  out += "<svg class=\"bars\" viewBox=\"0 0 " + number(width) + " " + number(height) +
         "\" width=\"" + number(width) + "\" height=\"" + number(height) +
         "\" role=\"img\" aria-label=\"每年的内容条数\">\n";
  out += "<line class=\"axis\" x1=\"0\" x2=\"" + number(width) + "\" y1=\"" +
         number(plot_top + plot_height) + "\" y2=\"" + number(plot_top + plot_height) + "\"/>\n";
  for (int i = 0; i < year_count; ++i) {
    const MonthCounts& year = per_year[static_cast<std::size_t>(i)];
    const double x = 8 + step * i;
    double y = plot_top + plot_height;
    const std::string year_text = std::to_string(years.first + i);
    out += "<g>";
    for (std::size_t l = 0; l < message_list_count; ++l) {
      if (year.per_list[l] == 0) continue;
      const double h =
          plot_height * static_cast<double>(year.per_list[l]) / static_cast<double>(highest);
      y -= h;
      out += "<rect class=\"l" + std::to_string(l) + "\" x=\"" + number(x) + "\" y=\"" + number(y) +
             "\" width=\"" + number(bar) + "\" height=\"" + number(h) + "\"><title>" + year_text +
             "年 " + std::string{message_lists()[l]->short_title} + " " +
             grouped(year.per_list[l]) + " 条</title></rect>";
    }
    if (year.total() > 0) {
      out += "<text class=\"value\" x=\"" + number(x + bar / 2) + "\" y=\"" + number(y - 4) +
             "\">" + grouped(year.total()) + "</text>";
    }
    out += "<text class=\"label\" x=\"" + number(x + bar / 2) + "\" y=\"" + number(height - 4) +
           "\">" + year_text + "</text></g>\n";
  }
  out += "</svg>\n<p class=\"legend\">";
  for (std::size_t l = 0; l < message_list_count; ++l) {
    out += "<span><i class=\"l" + std::to_string(l) + "\"></i>";
    out += message_lists()[l]->short_title;
    out += "</span>";
  }
  out += "</p>\n";
}

void append_activity_calendar(std::string& out, const SitePlan& plan) {
  const YearRange years = dated_years(plan);
  if (years.empty()) return;
  // Shades by quartile of the busy months, so that one extraordinary month does not
  // leave every other one pale.
  std::vector<std::size_t> totals;
  for (const auto& [month, counts] : plan.counts) {
    if (!month.undated() && counts.total() > 0) totals.push_back(counts.total());
  }
  std::sort(totals.begin(), totals.end());
  const std::array<std::size_t, 3> quartiles{totals[totals.size() / 4], totals[totals.size() / 2],
                                             totals[totals.size() * 3 / 4]};
  constexpr double cell = 22;
  constexpr double step = 26;
  constexpr double left = 44;
  constexpr double top = 18;
  const int rows = years.last - years.first + 1;
  const double width = left + step * 12;
  const double height = top + step * rows;
  out += "<svg class=\"calendar\" viewBox=\"0 0 " + number(width) + " " + number(height) +
         "\" width=\"" + number(width) + "\" height=\"" + number(height) +
         "\" role=\"img\" aria-label=\"每月活跃程度\">\n";
  for (int m = 1; m <= 12; ++m) {
    out += "<text class=\"label\" x=\"" + number(left + step * (m - 1) + cell / 2) +
           "\" y=\"12\">" + std::to_string(m) + "</text>";
  }
  out += "\n";
  // Newest year on top, as everywhere else in the site.
  for (int row = 0; row < rows; ++row) {
    const int year = years.last - row;
    const double y = top + step * row;
    out += "<text class=\"label year\" x=\"0\" y=\"" + number(y + 16) + "\">" +
           std::to_string(year) + "</text>";
    for (int m = 1; m <= 12; ++m) {
      const auto found = plan.counts.find(MonthKey{year, m});
      const std::size_t total = found == plan.counts.end() ? 0 : found->second.total();
      // Five shades: none, then one more for each quartile the month is above.
      std::size_t level = total == 0 ? 0 : 1;
      for (const std::size_t q : quartiles) level += total > q ? 1 : 0;
      const std::string rect = "<rect class=\"c" + std::to_string(level) + "\" x=\"" +
                               number(left + step * (m - 1)) + "\" y=\"" + number(y) +
                               "\" width=\"" + number(cell) + "\" height=\"" + number(cell) +
                               "\" rx=\"4\"><title>" + std::to_string(year) + "年" +
                               std::to_string(m) + "月 " + grouped(total) + " 条</title></rect>";
      if (total == 0) {
        out += rect;
      } else {
        char target[24];
        std::snprintf(target, sizeof target, "#ym-%04d-%02d", year, m);
        out += "<a href=\"" + std::string{target} + "\">" + rect + "</a>";
      }
    }
    out += "\n";
  }
  out +=
      "</svg>\n<p class=\"legend scale\">少<i class=\"c1\"></i><i class=\"c2\"></i><i "
      "class=\"c3\"></i><i class=\"c4\"></i>多</p>\n";
}

}  // namespace loomhaven::site
