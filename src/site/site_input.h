// What the browsable site is written from: the account, the four message lists as
// post-processing leaves them (newest first), the people, and the owner's post list and
// guestbook as the archive holds them. Plain values with every picture already a local file
// (a post's pictures by the one rule that names their files), so that the writer needs no
// network and no database.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/date_time.h"
#include "model/result_lists.h"
#include "model/time_grain.h"
#include "sources/source_lists.h"

namespace loomhaven::site {

// The site shows the message lists of the table of lists, in its order: each one's pages
// go into the folder its `site_slug` names, under its `short_title`; the arrays below
// hold one entry per list, at message_list_position().

// Files are paths relative to the account's output folder ("images/ab12.jpg"), the
// folder that holds the site folder; empty when there is no local file.
struct SiteMessage {
  std::optional<DateTime> time;
  TimeGrain time_grain = TimeGrain::none;
  std::string author_uin;  // empty when the item has no author
  std::string author_name;
  std::string content;
  std::string picture;
  std::optional<DateTime> comment_time;
  std::optional<std::string> comment;  // the comment block's text, when there is one
};

struct SitePerson {
  std::string uin;
  std::string username;
  std::string avatar;
};

struct RankedPerson {
  SitePerson person;
  int count = 0;  // items in the feed, repeats included, as the ranking counts them
};

struct SiteInput {
  SitePerson account;
  std::array<std::vector<SiteMessage>, message_list_count> lists;
  std::vector<RankedPerson> ranking;  // most items first
  std::vector<SitePerson> people;     // everyone met, in the order first met
  // Each list never walked is absent, and the site is then what it was before these lists.
  sources::SourceLists owner;

  std::vector<SiteMessage>& messages_of(const ResultList& list) {
    return lists[message_list_position(list)];
  }
};

}  // namespace loomhaven::site
