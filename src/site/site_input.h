// What the browsable site is written from: the account, the four message lists as
// post-processing leaves them (newest first), and the people. Plain values with every
// picture already a local file, so that the writer needs no network and no database.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/date_time.h"

namespace loomhaven::site {

// The four lists in the order the site shows them.
enum class ListKind { says, leaves, forward, other };
inline constexpr std::array<ListKind, 4> all_lists{ListKind::says, ListKind::leaves,
                                                   ListKind::forward, ListKind::other};
inline constexpr std::size_t list_count = all_lists.size();

// The folder of a list's pages ("says") and the name the site shows ("说说").
std::string_view list_slug(ListKind kind);
std::string_view list_title(ListKind kind);
inline std::size_t list_index(ListKind kind) { return static_cast<std::size_t>(kind); }

// Files are paths relative to the account's output folder ("images/ab12.jpg"), the
// folder that holds the site folder; empty when there is no local file.
struct SiteMessage {
  std::optional<DateTime> time;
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
  std::array<std::vector<SiteMessage>, list_count> lists;
  std::vector<RankedPerson> ranking;  // most items first
  std::vector<SitePerson> people;     // everyone met, in the order first met
};

}  // namespace loomhaven::site
