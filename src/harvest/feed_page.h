// One feed answer read into items, the same way for a harvest and for reading a kept answer
// again later: its text made valid UTF-8, reduced to HTML, and its items parsed against the
// moment the answer came.
#pragma once

#include <exception>
#include <string_view>
#include <vector>

#include "harvest/feed_parser.h"
#include "model/endpoints.h"
#include "model/timing.h"

namespace loomhaven {

struct FeedPageRead {
  // The answer holds item entries (an answer past the end of the feed holds none).
  bool entries = false;
  // The HTML holds something that may be an item: the parser was run.
  bool parsed = false;
  std::vector<FeedItem> items;
  // The parser failed after these items.
  std::exception_ptr failure;
  // Entries that yielded no item: the service's markup is not the one the parser knows.
  bool unrecognised() const { return entries && items.empty() && !failure; }
};

// `text` is the answer's body already made valid UTF-8; `html` is what process_old_html
// made of it. `fetched` is the clock stopped when the answer came.
FeedPageRead read_feed_page(std::string_view text, std::string_view html, const Clock& fetched,
                            const Endpoints& endpoints);

// The same from the body as it came.
FeedPageRead read_feed_answer(std::string_view body, const Clock& fetched,
                              const Endpoints& endpoints);

}  // namespace loomhaven
