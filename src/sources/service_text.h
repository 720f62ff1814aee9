// The texts of the owner's lists made plain: a mention "@{uin:123,nick:小明,who:1}" reads
// "@小明", emoji codes "[em]e100[/em]" stay as written, and the guestbook's HTML becomes its
// text (line breaks kept, entities decoded, tags dropped). Everything stays outside input:
// these are plain texts, never markup, wherever they are shown.
#pragma once

#include <string>
#include <string_view>

namespace loomhaven::sources {

// Every mention in `text` as "@" and its nickname; a mention without a nickname keeps its
// account number ("@123"), and a broken one stays as written.
std::string plain_mentions(std::string_view text);

// The text of a piece of HTML: <br> and the ends of <p> and <div> as line breaks, other
// tags dropped, character references decoded (named ones of HTML's basic set, numeric ones
// of any valid character).
std::string plain_from_html(std::string_view html);

}  // namespace loomhaven::sources
