// search.html: the search form and its results, filled by the site's script from
// data/search.js. The search lives in the address ("search.html#q=…&list=says"), so a
// search can be bookmarked and linked to.
#pragma once

#include <string>

#include "site/site_input.h"

namespace loomhaven::site {

std::string search_page(const SiteInput& input);

}  // namespace loomhaven::site
