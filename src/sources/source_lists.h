// The owner's lists beside the feed as one value, for the exports: each list's records
// newest first, or nothing for a list that was never walked (an archive of an earlier
// version, or a harvest asked for other lists), so that nothing is written for it.
#pragma once

#include <optional>
#include <vector>

#include "sources/guestbook/guestbook_message.h"
#include "sources/posts/post.h"

namespace loomhaven::sources {

struct SourceLists {
  std::optional<std::vector<Post>> posts;
  std::optional<std::vector<GuestbookMessage>> guestbook;

  bool empty() const { return !posts && !guestbook; }
};

}  // namespace loomhaven::sources
