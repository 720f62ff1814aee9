// years/{year}.html: one year in review, static like every page of the site (inline SVG,
// no script needed): the year's posts, guestbook messages and forwards against the year
// before, its months, its week by weekday and hour, the people met most, the first, last
// and longest post, and the year's pictures on disk.
#pragma once

#include <string>
#include <vector>

#include "memories/year_review.h"
#include "site/local_files.h"
#include "site/month_page.h"
#include "site/site_input.h"
#include "site/site_plan.h"

namespace loomhaven::site {

// Pictures the page's strip shows at most; the rest are counted.
inline constexpr std::size_t year_strip_pictures = 60;

// `years`: every year that has a review, oldest first, for the links between them.
std::string year_page(const SiteInput& input, const SitePlan& plan,
                      const memories::YearReview& review, const std::vector<int>& years,
                      const PeopleByUin& people, LocalFiles& files);

}  // namespace loomhaven::site
