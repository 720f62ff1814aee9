// The site's start page: the account with its counts, the items per year as bars, a
// calendar of activity, and the year → month index of every list.
#pragma once

#include <string>

#include "site/local_files.h"
#include "site/site_input.h"
#include "site/site_plan.h"

namespace loomhaven::site {

std::string index_page(const SiteInput& input, const SitePlan& plan, LocalFiles& files);

}  // namespace loomhaven::site
