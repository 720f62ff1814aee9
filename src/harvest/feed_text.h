// Turns the feed endpoint's script-style answer into one piece of HTML that an
// ordinary HTML parser can read.
#pragma once

#include <string>
#include <string_view>

namespace loomhaven {

// The whole response body in, the items' HTML out: \xNN escapes decoded, the slice
// between the first item's start and 37 code points before the end, white space
// collapsed and every backslash removed. Works on any text, including an error page.
std::string process_old_html(std::string_view message);

// The answer holds at least one item's HTML (an "html:'" part), whether or not anything
// in it can be read as an item: an answer past the end of the feed holds none.
bool holds_feed_entries(std::string_view message);

// The code points from just after the first `start_string` (or from the length of
// `start_string` minus one when it does not occur) up to 37 code points before the end
// of `source_string`. `end_string` is located but does not bound the result: the body
// holds many items, and cutting at the first end marker would keep only the first.
std::string extract_string_between(std::string_view source_string, std::string_view start_string,
                                   std::string_view end_string);

// Every run of white space (the Unicode set of the feed's text, U+200B excluded)
// becomes one blank.
std::string replace_multiple_spaces(std::string_view string);

}  // namespace loomhaven
