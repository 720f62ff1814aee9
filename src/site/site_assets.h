// The style sheet and the script of the offline site, built into the program from
// src/site/assets/ so that the site is written whole with no file beside the program.
#pragma once

#include <string_view>

namespace loomhaven::site {

extern const std::string_view site_css;
extern const std::string_view site_js;
// The rules of the owner's post list and guestbook, which follow site_css in the style
// sheet of a site that shows those lists (and only there, so that a site without them stays
// as it was).
extern const std::string_view owner_lists_css;

}  // namespace loomhaven::site
