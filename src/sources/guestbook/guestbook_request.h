// The guestbook's request, its query pairs in the order the service's own pages send them.
#pragma once

#include <cstdint>

#include "model/endpoints.h"
#include "service/http_client.h"
#include "service/login_keys.h"

namespace loomhaven::sources {

inline constexpr std::int64_t guestbook_messages_per_page = 10;

// The owner's own guestbook from `start`.
HttpRequest guestbook_request(const Endpoints& endpoints, const LoginKeys& keys,
                              std::int64_t start);

}  // namespace loomhaven::sources
