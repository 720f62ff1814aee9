// Whether a kept login still serves, asked of the service with the profile request before
// any feed request is sent. The answer tells a login that has expired (to be forgotten, a
// new QR login asked for) from one that could not be judged this time (kept: the run fails
// as any run fails whose service cannot be reached).
#pragma once

#include <string>

#include "model/endpoints.h"
#include "model/page_session.h"
#include "model/timing.h"
#include "service/http_client.h"
#include "service/request_limits.h"

namespace loomhaven {

enum class KeptLoginState {
  valid,    // the profile came: the login serves
  expired,  // the service answered as to a logged-out caller, or the map cannot log in
  unknown,  // nothing to judge by: no answer, a time limit, a 5xx, a body that is unreadable
};

struct KeptLoginCheck {
  KeptLoginState state = KeptLoginState::unknown;
  // For a valid login: the plain account number and the nickname, as the profile gives them.
  std::string uin;
  std::string nick;
  // Why the login is not valid, fit for the status line; never a cookie's value.
  std::string reason;
};

// Sends the profile request with `cookies` and judges its answer. Expired: a "code" other
// than 0, no "data" or no "nick", or a map without "p_skey" or "uin" (nothing is sent then).
// An unreadable body (not GBK, not JSON) is unknown rather than expired: a proxy's page or
// a cut answer says nothing about the login, and forgetting it would cost a QR scan.
KeptLoginCheck check_kept_login(HttpClient& http, const Endpoints& endpoints,
                                const CookieMap& cookies,
                                const RequestLimits& limits = default_limits(RequestKind::profile),
                                const Cancellation* cancel = nullptr);

}  // namespace loomhaven
