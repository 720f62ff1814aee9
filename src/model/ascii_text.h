// Protocol text read the way protocols define it: header and field lines, parameters and
// typed queries, where only ASCII blanks separate and letter case of names does not count.
#pragma once

#include <string_view>

namespace loomhaven {

// `text` without the blanks, tabs, carriage returns and line feeds at either end.
std::string_view trim_ascii_space(std::string_view text);

// Equal but for the case of ASCII letters ("Content-Type" and "content-type"); other
// bytes must match exactly, whatever the locale.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace loomhaven
