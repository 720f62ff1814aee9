/*
 * Reads one answer into items and flags, handing a parser failure back as data beside the items
 * parsed before it.
 */
#include "harvest/feed_page.h"

#include <string>

#include "harvest/feed_text.h"
#include "model/utf8.h"

namespace loomhaven {

FeedPageRead read_feed_page(std::string_view text, std::string_view html, const Clock& fetched,
                            const Endpoints& endpoints) {
  FeedPageRead page;
  // Asked of the text, because process_old_html cuts away the first marker and a page with one
  // entry would seem to have none.
  page.entries = holds_feed_entries(text);
  // A cheap test that spares the parser; "li" within "link" passes too, so parsed does not promise
  // items.
  if (html.find("li") == std::string_view::npos) return page;
  page.parsed = true;
  try {
    for_each_feed_item(html, fetched, endpoints,
                       [&page](FeedItem item) { page.items.push_back(std::move(item)); });
  } catch (...) {
    page.failure = std::current_exception();
  }
  return page;
}

FeedPageRead read_feed_answer(std::string_view body, const Clock& fetched,
                              const Endpoints& endpoints) {
  const std::string text = utf8::sanitize(body);
  return read_feed_page(text, process_old_html(text), fetched, endpoints);
}

}  // namespace loomhaven
