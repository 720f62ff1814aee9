// The form in which texts are compared by a search: full-width letters, digits and signs
// as their half-width forms, the ideographic space as a blank, and upper case as lower
// case (Latin, Greek, Cyrillic), so that "ＡＢＣ", "abc" and "Abc" find each other. The
// archive's search index holds texts in this form, and a search text is brought into it
// before it is looked up.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace loomhaven::search_fold {

// Invalid UTF-8 becomes U+FFFD, as everywhere else outside text is read.
std::string fold(std::string_view text);

// Code points in a folded text: what decides between the index (three or more) and a
// plain scan (one or two).
std::size_t length(std::string_view folded);

}  // namespace loomhaven::search_fold
