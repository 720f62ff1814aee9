// The block of a response record: the HTTP answer as the client handed it over. Only the
// headers that describe the body as kept go in (its type and length); cookies never do,
// and neither do the transfer's codings, which the client undid before the body got here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "service/http_client.h"

namespace loomhaven::raw {

// The usual phrase of a status ("OK", "Not Found"), "" for one without a phrase here.
std::string_view reason_phrase(long status);

// A status a status line can hold: three digits.
bool is_http_status(long status);

// "HTTP/1.1 200 OK", Content-Type (when the answer had one) and Content-Length, a blank
// line and the body byte for byte. The status must pass is_http_status.
std::string http_response_block(const HttpResponse& response);

struct HttpBlockView {
  long status = 0;
  std::string content_type;
  std::string_view body;
};

// The answer in a block; nothing unless it has a status line and headers, and a
// Content-Length header, when present, gives the body's own length.
std::optional<HttpBlockView> parse_http_response_block(std::string_view block);

}  // namespace loomhaven::raw
