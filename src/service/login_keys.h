// What the requests after a login take from the stored cookie map: the map itself, the
// "g_tk" token of "p_skey" and the plain account number of "uin".
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "model/page_session.h"

namespace loomhaven {

// The stored login cannot serve a request: no cookie map, or no "p_skey" / "uin" in it.
class LoginMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LoginKeys {
  CookieMap cookies;
  std::uint32_t g_tk = 0;
  std::string uin;
};

// Throws LoginMissing; its text names what is missing, never a cookie's value.
LoginKeys stored_login_keys(const PageSession& session);
// The same from a cookie map held elsewhere (a kept login).
LoginKeys login_keys_of(CookieMap cookies);

}  // namespace loomhaven
