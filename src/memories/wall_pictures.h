// Every picture the archive holds, each once, newest first, as the picture wall shows them:
// the pictures of the owner's posts from the post list (all of a post's, at their largest
// size), and the feed's pictures of the items that are none of those posts. A feed item that
// is a post of the list (see owner_matching.h) shows that post's pictures instead of its own
// one picture. A post's picture is one tile, also where a feed item shows the same address;
// the feed's own tiles stay one per item.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/date_time.h"
#include "model/session_state.h"
#include "sources/source_lists.h"

namespace loomhaven::memories {

struct WallPicture {
  // The web address the picture's actions act on, and whose digest names its saved file.
  std::string address;
  // What the wall shows while no file is saved: a smaller size of a post's picture.
  std::string shown_address;
  std::optional<DateTime> time;
  // The feed's item the picture is of; none for a post's picture.
  MessagePtr message;
  // The post the picture is of, and its place among the post's pictures (from 1).
  std::string post_tid;
  std::size_t number = 0;
  std::size_t of = 0;
};

// `feed` as post-processing leaves it; `owner` the owner's lists (a post's comments are not
// needed). Without the post list, the feed's pictures alone, as before.
std::vector<WallPicture> wall_pictures(const StateSnapshot& feed,
                                       const sources::SourceLists& owner);

}  // namespace loomhaven::memories
