// One page's items as the commit works on them: the held records each may be, the one it
// is, and where a new one goes. Matching fills them in (page_matching.h), placing marks
// the anchors and gives the new items their ranks (rank_placing.h), and the writes keep
// them (page_writes.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/message_identity.h"
#include "harvest/feed_parser.h"

namespace loomhaven::page_commit {

// A record the archive holds with the same author, text and picture as an item.
struct HeldRecord {
  std::int64_t id = 0;
  std::int64_t rank = 0;
  std::optional<std::string> time_text;
  std::optional<TimeSpan> span;
};

struct PageItem {
  const FeedItem* feed = nullptr;
  // The span of true times the item's printed time allows; none when it says nothing.
  std::optional<TimeSpan> span;
  std::vector<HeldRecord> candidates;
  // The record the item is; none for a new item.
  std::optional<HeldRecord> match;
  // The match is one of the page's anchors (see choose_anchors).
  bool anchor = false;
  // A new item's rank, once placed.
  std::int64_t rank = 0;
};

struct MatchedPage {
  std::vector<PageItem> items;
  // Where the walk stands when the page continues it: the rank of the walk's last item
  // (the top of the feed for a first page). Unknown for a page read again. Read once for
  // the page, before any renumbering.
  std::optional<std::int64_t> position;

  // The walk went past this record before the page.
  bool passed(const HeldRecord& record) const { return position && record.rank <= *position; }
};

}  // namespace loomhaven::page_commit
