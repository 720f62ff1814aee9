// The HTML export's page: a fixed head with its style sheet, then one card per message;
// the head and the end are shared with the pages of the owner's other lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/text_out.h"
#include "model/endpoints.h"
#include "model/records.h"

namespace loomhaven {

// & < > and the double quotation mark as entities; every "&", even one that already
// begins an entity.
std::string escape_html(std::string_view text);
void append_escaped_html(std::string& out, std::string_view text);

// The page's head, with the style sheet every exported page shares, and the opening of
// its column of cards. The language and the title are escaped; `extra_style` holds a
// page's own style rules, written after the shared ones as they are (never outside text).
// The defaults are the feed's pages'.
struct PageHead {
  std::string_view lang = "en";
  std::string_view title = "Exported Data";
  std::string_view extra_style = {};
};
void write_page_start(TextOut& out, const PageHead& head = {});
// The column's, the body's and the page's end.
void write_page_end(TextOut& out);

// One card: a message, and the picture value to show in place of its `images` (a
// picture reference, or the value unchanged); the message itself is only read.
struct Card {
  const Message* message;
  std::string_view picture;
};

// The whole page, one card per entry, in order. A card whose author has no avatar
// address, or no author at all, shows the placeholder avatar.
void write_html_page(const std::vector<Card>& cards, const Endpoints& endpoints, TextOut& out);
std::string build_html_page(const std::vector<Card>& cards, const Endpoints& endpoints,
                            std::string_view eol);
// The same for messages whose `images` already hold what the page shows.
std::string build_html_page(const std::vector<Message>& copies, const Endpoints& endpoints,
                            std::string_view eol);

}  // namespace loomhaven
