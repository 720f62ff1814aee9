// Percent-encoding of query pairs as the HTTP client writes them onto an address.
#pragma once

#include <string>
#include <string_view>

#include "service/http_client.h"

namespace loomhaven {

// Every byte outside the unreserved set (letters, digits, "-", ".", "_", "~") becomes
// "%XX" with upper-case hexadecimal digits.
std::string percent_encode(std::string_view text);

// "k1=v1&k2=v2" in the given order; a key may repeat and an empty value is written "k=".
std::string encode_query(const QueryList& query);

// The url with the encoded pairs after its own query: "?" when it has none yet, "&"
// otherwise. An empty list leaves the url as it is.
std::string with_query(std::string_view url, const QueryList& query);

}  // namespace loomhaven
