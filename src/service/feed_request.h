// One page of the account's activity feed, asked for as it is, without pacing or retry.
#pragma once

#include <optional>
#include <stdexcept>

#include "service/service_context.h"

namespace loomhaven {

// The stored login cannot serve a request: no cookie map, or no "p_skey" / "uin" in it.
class LoginMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The response as it came, whatever its status; nothing when the request itself failed
// (silently). Throws LoginMissing before sending anything when the login is unusable.
std::optional<HttpResponse> get_message_unsafe(ServiceContext& ctx, long long start,
                                               long long count);

}  // namespace loomhaven
