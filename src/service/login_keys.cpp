/*
 * Derives what later requests send from a cookie map, refusing one without p_skey or uin before
 * anything is computed.
 */
#include "service/login_keys.h"

#include "service/browser_headers.h"

namespace loomhaven {

LoginKeys stored_login_keys(const PageSession& session) {
  auto cookies = session.user_cookies();
  if (!cookies) throw LoginMissing("尚未登录：没有保存的登录信息");
  return login_keys_of(std::move(*cookies));
}

LoginKeys login_keys_of(CookieMap cookies) {
  const auto p_skey = cookies.find("p_skey");
  if (p_skey == cookies.end()) throw LoginMissing("登录信息中没有 p_skey");
  const auto uin = cookies.find("uin");
  if (uin == cookies.end()) throw LoginMissing("登录信息中没有 uin");
  LoginKeys keys;
  keys.g_tk = bkn(p_skey->second);
  keys.uin = normalise_uin(uin->second);
  // Has to come last: p_skey and uin are iterators into this map, and both are read just above.
  keys.cookies = std::move(cookies);
  return keys;
}

}  // namespace loomhaven
