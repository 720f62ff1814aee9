// The people page: the interaction ranking and everyone met, with local avatars; each
// person links to a search of their messages, which lists every one with its link.
#pragma once

#include <string>

#include "site/local_files.h"
#include "site/site_input.h"

namespace loomhaven::site {

std::string people_page(const SiteInput& input, LocalFiles& files);

// "search.html#person=12345": the address of a person's messages.
std::string person_search_link(std::string_view uin);

}  // namespace loomhaven::site
