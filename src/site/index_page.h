// The site's start page: the account with its counts, 那年今日 (filled by the site's script
// from data/memories.js for the day the page is opened on), the items per year as bars
// that lead to each year's review, a calendar of activity, and the year → month index of
// every list.
#pragma once

#include <string>
#include <vector>

#include "site/local_files.h"
#include "site/site_input.h"
#include "site/site_plan.h"

namespace loomhaven::site {

// `review_years`: the years whose review page exists, oldest first.
std::string index_page(const SiteInput& input, const SitePlan& plan, LocalFiles& files,
                       const std::vector<int>& review_years = {});

}  // namespace loomhaven::site
