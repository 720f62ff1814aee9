// The style sheet and the script of the offline site, built into the program from
// src/site/assets/ so that the site is written whole with no file beside the program.
#pragma once

#include <string_view>

namespace loomhaven::site {

extern const std::string_view site_css;
extern const std::string_view site_js;

}  // namespace loomhaven::site
