// The HTML export's page: a fixed head with its style sheet, then one card per message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/endpoints.h"
#include "model/records.h"

namespace loomhaven {

// & < > and the double quotation mark as entities; every "&", even one that already
// begins an entity.
std::string escape_html(std::string_view text);
void append_escaped_html(std::string& out, std::string_view text);

// The whole page for these messages, in order. Their `images` are written as they stand
// (the export has already turned them into picture references). A card whose author has
// no avatar address, or no author at all, shows the placeholder avatar.
std::string build_html_page(const std::vector<Message>& copies, const Endpoints& endpoints,
                            std::string_view eol);

}  // namespace loomhaven
