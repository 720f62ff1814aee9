// The addresses of the QR login exchange, written out by hand because their queries are
// fixed texts (a trailing "&", values left unencoded) that a generic encoder would change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/endpoints.h"

namespace loomhaven {

// The login-success page address as one query value: every character but letters,
// digits and "-._~" percent-encoded with upper-case hex digits.
std::string encoded_login_success(const Endpoints& endpoints);

// Seconds since the epoch as the shortest decimal that reads back as the same double,
// always with a fraction ("1700000000.0", "1700000000.25").
std::string poll_time_text(double unix_seconds);

std::string qr_picture_url(const Endpoints& endpoints);
std::string qr_poll_url(const Endpoints& endpoints, std::uint32_t token, double unix_seconds);
// uin and sigx go in exactly as the service gave them.
std::string check_sig_url(const Endpoints& endpoints, std::string_view uin, std::string_view sigx);

// The value of the first "ptsigx=" that has an "&" after it on the same line; nothing
// when there is none. May be empty.
std::optional<std::string> find_ptsigx(std::string_view text);

}  // namespace loomhaven
