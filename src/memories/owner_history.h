// The owner's history with every post and guestbook message once, for what counts them
// (the summary's figures and chart, 那年今日, the year in review): the feed shows only some
// of the owner's posts and messages, the owner's own lists have them all.
#pragma once

#include "model/session_state.h"
#include "sources/source_lists.h"

namespace loomhaven::memories {

// The lists memories and the numbers are made from, each of the owner's posts and
// guestbook messages once: with the post list, 说说 holds every post of it (by the logged-in
// user, at its time to the second, with its whole text and its first picture's address)
// and the feed's items that are none of them (see owner_matching.h); with the guestbook,
// 留言 likewise holds every message of it and the feed's items that are none of them.
// all_messages gains the records that no feed item is. Every list stays newest first; of
// equal times, 说说 and 留言 put the lists' records before the feed's items, all_messages
// the feed's items before the records. The other lists, the people, the ranking and the
// login's values stay the feed's; without either list the result is `feed`.
StateSnapshot with_owner_lists(const StateSnapshot& feed, const sources::SourceLists& owner);

}  // namespace loomhaven::memories
