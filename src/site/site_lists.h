// The lists the site shows, in its order: the feed's four message lists, then the owner's
// post list and guestbook when they were walked; and what the pages that place, count,
// link or search an entry need of it, whatever list it is in.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "model/date_time.h"
#include "site/site_input.h"

namespace loomhaven::site {

enum class SiteListKind { feed, posts, guestbook };

struct SiteList {
  SiteListKind kind = SiteListKind::feed;
  // The folder of its month pages.
  std::string_view slug;
  // Its name beside the other lists.
  std::string_view short_title;
  // Before the ids of its rows in the index: the feed's lists share one year → month table
  // and the owner's another, so that neither's ids collide.
  std::string_view index_prefix;
};

// The feed's lists at their message_list_position(), the owner's after them.
std::vector<SiteList> site_lists(const SiteInput& input);

// Views into the input, which must outlive them.
struct SiteEntry {
  std::optional<DateTime> time;
  std::string_view author_uin;
  std::string_view author_name;
  std::string_view text;
  // The text of the post a post forwards; empty for every other entry.
  std::string_view quoted;
  // What the entry's anchor follows: a message's text (unique after post-processing), a
  // post's or a guestbook message's own id (which stays when a cut text is made whole).
  std::string_view anchor_key;
};

// For each list of `lists`, its entries in the input's order.
std::vector<std::vector<SiteEntry>> site_entries(const SiteInput& input,
                                                 const std::vector<SiteList>& lists);

}  // namespace loomhaven::site
