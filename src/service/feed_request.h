// One page of the account's activity feed, asked for as it is, without pacing or retry.
#pragma once

#include <optional>

#include "service/login_keys.h"
#include "service/service_context.h"

namespace loomhaven {

// The response as it came, whatever its status; nothing when the request itself failed
// (silently). Throws LoginMissing before sending anything when the login is unusable.
std::optional<HttpResponse> get_message_unsafe(ServiceContext& ctx, long long start,
                                               long long count);

}  // namespace loomhaven
