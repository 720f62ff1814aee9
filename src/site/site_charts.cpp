/*
 * Appends four inline SVG pictures to a page's HTML string. The year bars and the calendar read
 * the month counts of a SitePlan and take their span of years from dated_years, so undated months
 * play no part in them; the month bars and the week grid read the tables of a YearReview. Both bar
 * charts start with open_bar_chart and stack their parts upwards from its axis. Colours are left
 * to the style sheet: classes l0, l1 and so on follow a list's position, and c0 to c4 follow the
 * shade.
 */
#include "site/site_charts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "site/site_html.h"

namespace loomhaven::site {

namespace {

// Both ends are inclusive, hence the + 1 wherever years are counted. The default, 0 to -1, is the
// empty range, which dated_years returns for a plan without a dated month.
struct YearRange {
  int first = 0;
  int last = -1;
  bool empty() const { return last < first; }
};

// Months in 2017 and 2019 give {2017, 2019}; 2018 lies inside the range even when the plan has no
// month of it. The order of the keys does not matter.
YearRange dated_years(const SitePlan& plan) {
  YearRange range;
  for (const auto& [month, counts] : plan.counts) {
    if (month.undated()) continue;
    // The first dated month must set both ends, because min against the default 0 would leave the
    // range starting at year 0.
    if (range.empty()) range = {month.year, month.year};
    range.first = std::min(range.first, month.year);
    range.last = std::max(range.last, month.year);
  }
  return range;
}

// Coordinates carry one decimal, so 80 becomes "80.0" and 130.46 becomes "130.5". A text too long
// for the buffer would be cut by snprintf, not written past its end.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// The frame of a bar chart: the drawing and its axis at `axis_y`; the bars follow.
void open_bar_chart(std::string& out, std::string_view css_class, double width, double height,
                    double axis_y, std::string_view label) {
  // The svg element stays open, so the caller must append "</svg>" after its bars. css_class and
  // label go into attributes unescaped and must hold no quotes or markup; the callers here pass
  // literals. The viewBox equals the size, so one unit is one pixel unless a style scales the
  // drawing.
  out += "<svg class=\"" + std::string(css_class) + "\" viewBox=\"0 0 " + number(width) + " " +
         number(height) + "\" width=\"" + number(width) + "\" height=\"" + number(height) +
         "\" role=\"img\" aria-label=\"" + std::string(label) + "\">\n";
  out += "<line class=\"axis\" x1=\"0\" x2=\"" + number(width) + "\" y1=\"" + number(axis_y) +
         "\" y2=\"" + number(axis_y) + "\"/>\n";
}

}  // namespace

// Adds the months up to years first, since the scale needs the busiest year before a bar can be
// drawn. linked_years must be in ascending order for the binary search. The links are relative
// ("years/2019.html") and so resolve only from a page directly in the site folder.
void append_year_bars(std::string& out, const SitePlan& plan,
                      const std::vector<int>& linked_years) {
  const YearRange years = dated_years(plan);
  if (years.empty()) {
    out += "<p class=\"empty\">还没有带时间的内容。</p>\n";
    return;
  }
  const int year_count = years.last - years.first + 1;
  // One zeroed slot for each calendar year of the range, so a year without items keeps its column
  // and the years stay evenly spaced.
  std::vector<MonthCounts> per_year(static_cast<std::size_t>(year_count));
  for (const auto& [month, counts] : plan.counts) {
    if (month.undated()) continue;
    auto& year = per_year[static_cast<std::size_t>(month.year - years.first)];
    for (std::size_t l = 0; l < message_list_count; ++l) year.per_list[l] += counts.per_list[l];
  }
  // Starting at 1 keeps the division below defined when the counts are all zero.
  std::size_t highest = 1;
  for (const auto& year : per_year) highest = std::max(highest, year.total());

  // Few years get wide bars, many years narrow ones, so the chart fills its card.
  const double step = std::clamp(480.0 / year_count, 40.0, 80.0);
  // With 3 years, 480 / 3 = 160 is cut to a step of 80; 8 years get 60; 20 years would get 24 and
  // are raised to 40, so the drawing grows to 8 + 40 * 20 = 808 wide. The bar takes 70% of the
  // step and the rest is the gap.
  const double bar = step * 0.7;
  constexpr double plot_top = 18;
  constexpr double plot_height = 150;
  const double width = 8 + step * year_count;
  const double height = plot_top + plot_height + 22;
  open_bar_chart(out, "bars", width, height, plot_top + plot_height, "每年的内容条数");
  for (int i = 0; i < year_count; ++i) {
    const MonthCounts& year = per_year[static_cast<std::size_t>(i)];
    const double x = 8 + step * i;
    double y = plot_top + plot_height;
    const std::string year_text = std::to_string(years.first + i);
    const bool linked =
        std::binary_search(linked_years.begin(), linked_years.end(), years.first + i);
    out += linked ? "<a class=\"year-link\" href=\"years/" + year_text + ".html\"><g>" : "<g>";
    // This rectangle has to come before the bars: SVG paints later elements on top, so the bars
    // keep their own tooltips and the column's shows only around them.
    if (linked) {
      // The whole column answers a tap, also above a short bar.
      out += "<rect class=\"hit\" x=\"" + number(x) + "\" y=\"0\" width=\"" + number(bar) +
             "\" height=\"" + number(height) + "\"><title>" + year_text +
             "年 年度回顾</title></rect>";
    }
    // SVG's y grows downwards, so y starts at the axis (168) and moves up by each part's height
    // before that part is drawn. With a highest year of 200, a first list of 50 items is 150 * 50
    // / 200 = 37.5 tall and starts at y 130.5.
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
    // By now y is the top of the stack, so the total sits 4 units above it. A year without items
    // shows only its label.
    if (year.total() > 0) {
      out += "<text class=\"value\" x=\"" + number(x + bar / 2) + "\" y=\"" + number(y - 4) +
             "\">" + grouped(year.total()) + "</text>";
    }
    out += "<text class=\"label\" x=\"" + number(x + bar / 2) + "\" y=\"" + number(height - 4) +
           "\">" + year_text + "</text></g>";
    out += linked ? "</a>\n" : "\n";
  }
  out += "</svg>\n<p class=\"legend\">";
  // The legend names each list, also one without items, with the same l-class as its bars.
  for (std::size_t l = 0; l < message_list_count; ++l) {
    out += "<span><i class=\"l" + std::to_string(l) + "\"></i>";
    out += message_lists()[l]->short_title;
    out += "</span>";
  }
  out += "</p>\n";
}

// Draws a row of twelve cells for each year of the range, gap years included. Without a dated
// month it adds nothing, not even a note; append_year_bars writes one in that case.
void append_activity_calendar(std::string& out, const SitePlan& plan) {
  const YearRange years = dated_years(plan);
  if (years.empty()) return;
  // Shades by quartile of the busy months, so that one extraordinary month does not
  // leave every other one pale.
  std::vector<std::size_t> totals;
  // Months without items are left out, as they would drag the quartiles down and darken ordinary
  // months.
  for (const auto& [month, counts] : plan.counts) {
    if (!month.undated() && counts.total() > 0) totals.push_back(counts.total());
  }
  std::sort(totals.begin(), totals.end());
  // These are plain picks from the sorted totals, without interpolation: for 1 to 8 the indexes 2,
  // 4 and 6 give 3, 5 and 7.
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
      // The plan need not hold each month of the range; one that is absent counts as zero and is
      // still drawn.
      const auto found = plan.counts.find(MonthKey{year, m});
      const std::size_t total = found == plan.counts.end() ? 0 : found->second.total();
      // Five shades: none, then one more for each quartile the month is above.
      std::size_t level = total == 0 ? 0 : 1;
      // The comparison is strict. With quartiles 3, 5 and 7, a month of 6 items gets 1 + 1 + 1 + 0
      // = 3, and one of 3 items stays at 1. A single busy month equals all its quartiles and so
      // gets the palest shade above none.
      for (const std::size_t q : quartiles) level += total > q ? 1 : 0;
      const std::string rect = "<rect class=\"c" + std::to_string(level) + "\" x=\"" +
                               number(left + step * (m - 1)) + "\" y=\"" + number(y) +
                               "\" width=\"" + number(cell) + "\" height=\"" + number(cell) +
                               "\" rx=\"4\"><title>" + std::to_string(year) + "年" +
                               std::to_string(m) + "月 " + grouped(total) + " 条</title></rect>";
      // A link needs a row to land on, so a month without items, or one for which first_month_row
      // finds no row, is drawn as a bare cell.
      const auto target = total == 0 ? std::nullopt : first_month_row(plan, MonthKey{year, m});
      if (!target) {
        out += rect;
      } else {
        out += "<a href=\"#" + *target + "\">" + rect + "</a>";
      }
    }
    out += "\n";
  }
  out +=
      "</svg>\n<p class=\"legend scale\">少<i class=\"c1\"></i><i class=\"c2\"></i><i "
      "class=\"c3\"></i><i class=\"c4\"></i>多</p>\n";
}

// Works like append_year_bars with a fixed frame of twelve columns, 560 wide and 180 high. The
// scale is the busiest month of this year alone, so bar heights cannot be compared between two
// years' pages.
void append_month_bars(std::string& out, const memories::YearReview& review) {
  std::size_t highest = 1;
  for (const auto& month : review.months) {
    std::size_t total = 0;
    for (const std::size_t n : month) total += n;
    highest = std::max(highest, total);
  }
  constexpr double step = 46;
  constexpr double bar = 30;
  constexpr double plot_top = 18;
  constexpr double plot_height = 140;
  constexpr double width = 8 + step * 12;
  constexpr double height = plot_top + plot_height + 22;
  open_bar_chart(out, "bars months", width, height, plot_top + plot_height, "每月的内容条数");
  for (std::size_t m = 0; m < 12; ++m) {
    const double x = 8 + step * static_cast<double>(m);
    double y = plot_top + plot_height;
    std::size_t total = 0;
    out += "<g>";
    for (std::size_t k = 0; k < memories::kind_count; ++k) {
      const std::size_t n = review.months[m][k];
      if (n == 0) continue;
      total += n;
      const double h = plot_height * static_cast<double>(n) / static_cast<double>(highest);
      y -= h;
      // The review counts by its own kinds, whose order need not be that of the message lists.
      // Going through message_list_position gives a list the same colour class here as in the year
      // chart; using k itself could mix the colours up.
      const ResultList& list = *memories::memory_lists()[k];
      out += "<rect class=\"l" + std::to_string(message_list_position(list)) + "\" x=\"" +
             number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(bar) + "\" height=\"" +
             number(h) + "\"><title>" + std::to_string(m + 1) + "月 " +
             std::string{list.short_title} + " " + grouped(n) + " 条</title></rect>";
    }
    if (total > 0) {
      out += "<text class=\"value\" x=\"" + number(x + bar / 2) + "\" y=\"" + number(y - 4) +
             "\">" + grouped(total) + "</text>";
    }
    out += "<text class=\"label\" x=\"" + number(x + bar / 2) + "\" y=\"" + number(height - 4) +
           "\">" + std::to_string(m + 1) + "月</text></g>\n";
  }
  out += "</svg>\n<p class=\"legend\">";
  for (const ResultList* list : memories::memory_lists()) {
    out += "<span><i class=\"l" + std::to_string(message_list_position(*list)) + "\"></i>";
    out += list->short_title;
    out += "</span>";
  }
  out += "</p>\n";
}

// Rows of week_hours are read with Monday at index 0, matching the weekday names, and columns are
// the hours 0 to 23. An empty cell is drawn too, as c0, so the grid is always complete.
void append_week_grid(std::string& out, const memories::YearReview& review) {
  static constexpr std::array<std::string_view, 7> weekdays{"周一", "周二", "周三", "周四",
                                                            "周五", "周六", "周日"};
  // This may stay 0 for a year without timed items; the shade below divides by it only when n is
  // above 0, and then highest is at least 1.
  std::size_t highest = 0;
  for (const auto& day : review.week_hours) {
    for (const std::size_t n : day) highest = std::max(highest, n);
  }
  constexpr double cell = 20;
  constexpr double step = 23;
  constexpr double left = 40;
  constexpr double top = 18;
  constexpr double width = left + step * 24;
  constexpr double height = top + step * 7;
  out += "<svg class=\"week\" viewBox=\"0 0 " + number(width) + " " + number(height) +
         "\" width=\"" + number(width) + "\" height=\"" + number(height) +
         "\" role=\"img\" aria-label=\"一周里各个钟点的内容条数\">\n";
  for (int hour = 0; hour < 24; hour += 3) {
    out += "<text class=\"label\" x=\"" + number(left + step * hour + cell / 2) + "\" y=\"12\">" +
           std::to_string(hour) + "</text>";
  }
  out += "\n";
  for (std::size_t day = 0; day < 7; ++day) {
    const double y = top + step * static_cast<double>(day);
    out += "<text class=\"label day\" x=\"0\" y=\"" + number(y + 14) + "\">";
    out += weekdays[day];
    out += "</text>";
    for (std::size_t hour = 0; hour < 24; ++hour) {
      // With a busiest hour of 8, n = 2 gives 4 * 1 / 8 = 0 and shade 1, n = 3 gives 8 / 8 = 1 and
      // shade 2, and n = 8 gives 28 / 8 = 3 and shade 4. Subtracting 1 keeps the busiest hour
      // within the fourth shade.
      const std::size_t n = review.week_hours[day][hour];
      // Four shades above none, in quarters of the busiest hour.
      const std::size_t level = n == 0 ? 0 : 1 + std::min<std::size_t>(3, 4 * (n - 1) / highest);
      out += "<rect class=\"c" + std::to_string(level) + "\" x=\"" +
             number(left + step * static_cast<double>(hour)) + "\" y=\"" + number(y) +
             "\" width=\"" + number(cell) + "\" height=\"" + number(cell) + "\" rx=\"3\"><title>";
      out += weekdays[day];
      out += " " + std::to_string(hour) + ":00–" + std::to_string(hour) + ":59 " + grouped(n) +
             " 条</title></rect>";
    }
    out += "\n";
  }
  out += "</svg>\n";
}

}  // namespace loomhaven::site
