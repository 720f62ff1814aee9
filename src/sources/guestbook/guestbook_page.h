// Reading the guestbook's answers: a page of messages with the service's count of them.
#pragma once

#include <string_view>
#include <vector>

#include "sources/guestbook/guestbook_message.h"
#include "sources/list_answer.h"

namespace loomhaven::sources {

struct GuestbookPage {
  ListAnswerHead head;
  // Newest first, as the service sends them; none past the end.
  std::vector<GuestbookMessage> messages;
  // The rows the answer held, readable or not: what the position moves on by.
  std::size_t rows = 0;
};

// Never throws: an answer that is no JSON object is `unreadable`; a row without an id is
// left out but counted in `rows`. The text is the plain one ("ubbContent"), else the HTML
// one made plain.
GuestbookPage read_guestbook_page(std::string_view text);

}  // namespace loomhaven::sources
