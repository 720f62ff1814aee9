// What every request to the service shares: the desktop-browser header set, the two
// 31-bit tokens the endpoints expect ("g_tk", "ptqrtoken") and the account number behind
// the "uin" cookie. Pure and stateless: any thread may call these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/endpoints.h"
#include "service/http_client.h"

namespace loomhaven {

// The 14 headers of a desktop browser's page request, in their fixed order. "authority"
// carries the feed host's name whichever host the request goes to.
HeaderList browser_headers(const Endpoints& endpoints);

// The "g_tk" token of a "p_skey" cookie: 33-times hash from 5381 over the code points,
// low 31 bits.
std::uint32_t bkn(std::string_view p_skey);

// The "ptqrtoken" token of a "qrsig" cookie: the same hash from 0.
std::uint32_t ptqrToken(std::string_view qrsig);

// The plain account number of a "uin" cookie: every "o" with the zeros right after it
// is dropped ("o0000012345" -> "12345", "o0100" -> "100").
std::string normalise_uin(std::string_view uin_cookie);

}  // namespace loomhaven
