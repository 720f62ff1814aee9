// The owner's lists beside the feed as one value, for the exports: each list's records
// newest first, or nothing for a list that was never walked (an archive of an earlier
// version, or a harvest asked for other lists), so that nothing is written for it; and,
// when read from an archive, how complete each list there is against the service's count.
#pragma once

#include <optional>
#include <vector>

#include "sources/guestbook/guestbook_message.h"
#include "sources/posts/post.h"
#include "sources/source_figures.h"

namespace loomhaven::sources {

struct SourceLists {
  std::optional<std::vector<Post>> posts;
  std::optional<std::vector<GuestbookMessage>> guestbook;
  // Beside each list there: its figures as the archive keeps them; none when the lists
  // come from elsewhere.
  std::optional<SourceFigures> posts_figures = std::nullopt;
  std::optional<SourceFigures> guestbook_figures = std::nullopt;

  bool empty() const { return !posts && !guestbook; }
};

}  // namespace loomhaven::sources
