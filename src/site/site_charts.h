// The index's two pictures, drawn as inline SVG so that nothing loads: items per year as
// stacked bars (one colour per list), and a calendar of activity with one cell per month.
#pragma once

#include <string>

#include "site/site_plan.h"

namespace loomhaven::site {

void append_year_bars(std::string& out, const SitePlan& plan);
// Each month with items links to its row of the year → month index ("#ym-2019-03").
void append_activity_calendar(std::string& out, const SitePlan& plan);

}  // namespace loomhaven::site
