// The site's pictures, drawn as inline SVG so that nothing loads. The index: items per year
// as stacked bars (one colour per list), and a calendar of activity with one cell per
// month. A year's review: its months as stacked bars, and its week as a grid of weekday by
// hour.
#pragma once

#include <string>
#include <vector>

#include "memories/year_review.h"
#include "site/site_plan.h"

namespace loomhaven::site {

// Each year of `linked_years` (oldest first) links to its review page.
void append_year_bars(std::string& out, const SitePlan& plan,
                      const std::vector<int>& linked_years = {});
// Each month with items links to its row of the year → month index ("#ym-2019-03", or the
// owner's lists' "#o-ym-2019-03" for a month only they have).
void append_activity_calendar(std::string& out, const SitePlan& plan);

void append_month_bars(std::string& out, const memories::YearReview& review);
void append_week_grid(std::string& out, const memories::YearReview& review);

}  // namespace loomhaven::site
