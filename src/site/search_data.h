// data/search.js: every entry's text (with what a post forwards), time, list, author and
// place, of every list the site shows, assigned to one global, so that the search page reads it
// from disk with a plain script element (a page opened from disk may not fetch files). Newest first
// across the lists, so that a linear scan finds the newest matches first.
#pragma once

#include <string>
#include <string_view>

#include "site/site_input.h"
#include "site/site_plan.h"

namespace loomhaven::site {

inline constexpr std::string_view search_global = "LOOMHAVEN_SEARCH";

std::string search_data(const SiteInput& input, const SitePlan& plan);

// A JavaScript string literal in double quotes. Control characters, the quote, the
// backslash, "<" and the line separators are escaped, so the text can never end the
// literal or a script element.
void append_js_string(std::string& out, std::string_view text);

}  // namespace loomhaven::site
