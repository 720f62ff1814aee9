// One page of a month of a list: its messages newest first, each with a stable anchor,
// and the links to the neighbouring months, the month's other parts and the index.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "site/local_files.h"
#include "site/site_input.h"
#include "site/site_plan.h"

namespace loomhaven::site {

// Every person the pages may show, by account number: the account and the people met.
using PeopleByUin = std::unordered_map<std::string_view, const SitePerson*>;
PeopleByUin people_by_uin(const SiteInput& input);

std::string month_page(const SiteInput& input, const SitePlan& plan, std::size_t page,
                       const PeopleByUin& people, LocalFiles& files);

}  // namespace loomhaven::site
