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

// Where the site shows an entry: its list's place among the site's lists (site_lists.h), and
// its place in that list.
struct EntryRef {
  std::size_t list = 0;
  std::size_t index = 0;
  bool operator==(const EntryRef&) const = default;
};

// A list as the owner's history counts it, where that is not the list as the feed shows it:
// its messages newest first, and where the site shows each.
struct HistoryList {
  std::vector<SiteMessage> messages;
  std::vector<EntryRef> shown_at;
};

struct SiteInput {
  SitePerson account;
  std::array<std::vector<SiteMessage>, message_list_count> lists;
  std::vector<RankedPerson> ranking;  // most items first
  std::vector<SitePerson> people;     // everyone met, in the order first met
  // Each list never walked is absent, and the site is then what it was before these lists.
  sources::SourceLists owner;
  // With the owner's lists, 说说 and 留言 holding each post and guestbook message once
  // (memories::with_owner_lists): what 那年今日, the year pages and the charts count in those
  // lists' places. A list without one is counted as it is.
  std::array<std::optional<HistoryList>, message_list_count> history;

  std::vector<SiteMessage>& messages_of(const ResultList& list) {
    return lists[message_list_position(list)];
  }
  // The messages of the list at `position` as the owner's history counts them.
  const std::vector<SiteMessage>& history_of(std::size_t position) const {
    return history[position] ? history[position]->messages : lists[position];
  }
};

}  // namespace loomhaven::site
