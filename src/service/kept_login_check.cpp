/*
 * Requests the profile with the given cookies and sorts the outcome into valid, expired or
 * unknown. The checks follow the request's own course: cookie map, transport, HTTP status,
 * readable body, the answer's code and last the nickname, and the first that fails decides.
 * Failures leave through judged, which sets no uin or nick, so those two are filled for a valid
 * login alone.
 */
#include "service/kept_login_check.h"

#include <exception>

#include "service/login_keys.h"
#include "service/profile.h"
#include "service/profile_body.h"

namespace loomhaven {

namespace {

KeptLoginCheck judged(KeptLoginState state, std::string reason) {
  KeptLoginCheck check;
  check.state = state;
  check.reason = std::move(reason);
  return check;
}

}  // namespace

KeptLoginCheck check_kept_login(HttpClient& http, const Endpoints& endpoints,
                                const CookieMap& cookies, const RequestLimits& limits,
                                const Cancellation* cancel) {
  LoginKeys keys;
  try {
    keys = login_keys_of(cookies);
  } catch (const LoginMissing& e) {
    return judged(KeptLoginState::expired, e.what());
  }
  // Copied out first, since keys is moved into the request and the number is needed again for the
  // result.
  const std::string uin = keys.uin;

  HttpResponse response;
  try {
    response = http.get(profile_request(endpoints, std::move(keys), limits, cancel));
  } catch (const HttpError& e) {
    return judged(KeptLoginState::unknown, std::string{"个人资料请求失败："} + e.what());
  }
  // A status below 500 goes on to be judged by its body: a 403 whose JSON holds a non-zero code
  // ends as expired, not unknown.
  if (response.status >= 500) {
    return judged(KeptLoginState::unknown,
                  "个人资料请求失败：HTTP " + std::to_string(response.status));
  }

  ProfileAnswer answer;
  try {
    answer = read_profile_answer(response.body);
  } catch (const std::exception& e) {
    return judged(KeptLoginState::unknown, e.what());
  }
  // An absent code is no verdict by itself; the nickname then decides.
  if (answer.code && *answer.code != 0) {
    return judged(KeptLoginState::expired,
                  "登录已过期（服务返回代码 " + std::to_string(*answer.code) + "）");
  }
  if (!answer.nick) return judged(KeptLoginState::expired, "登录已过期（" + answer.missing + "）");

  KeptLoginCheck check;
  check.state = KeptLoginState::valid;
  check.uin = uin;
  check.nick = std::move(*answer.nick);
  return check;
}

}  // namespace loomhaven
