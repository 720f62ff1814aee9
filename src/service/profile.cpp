/*
 * Builds the profile request and, for a stored login, shows its answer in the user box and the
 * session state. get_login_user_info first takes the keys from the session, then sends the request
 * and reads the body, and changes the box only once that has succeeded.
 */
#include "service/profile.h"

#include <memory>
#include <stdexcept>

#include "service/browser_headers.h"
#include "service/profile_body.h"

namespace loomhaven {

// Takes the keys by value so that a caller can move them in and the cookie map passes into the
// request without a copy.
HttpRequest profile_request(const Endpoints& endpoints, LoginKeys keys, const RequestLimits& limits,
                            const Cancellation* cancel) {
  HttpRequest request =
      limited_request(endpoints.profile_proxy + "/proxy/domain/" + endpoints.profile_service_host +
                          "/fcg-bin/fcg_get_vipinfo_mobile",
                      limits, cancel);
  request.query = {{"get_all", "1"}, {"uin", keys.uin}, {"g_tk", std::to_string(keys.g_tk)}};
  request.headers = browser_headers(endpoints);
  request.cookies = std::move(keys.cookies);
  return request;
}

void get_login_user_info(ServiceContext& ctx, UserBox& box) {
  LoginKeys keys = stored_login_keys(ctx.session);
  // Kept apart because keys is moved away on the next line, while the avatar and the user still
  // need the number.
  const std::string uin = keys.uin;
  const HttpRequest request = profile_request(ctx.endpoints, std::move(keys),
                                              ctx.limits[RequestKind::profile], &ctx.cancel);
  const ProfileAnswer answer = read_profile_answer(ctx.http.get(request).body);

  // The avatar needs only the account number: it shows even when the name is missing.
  box.set_avatar(ctx.endpoints.avatar_url(uin));
  // Leaves with the avatar already set but the name and the session's logged-in user untouched.
  if (!answer.nick) throw std::runtime_error(answer.missing);
  box.set_name(*answer.nick);
  ctx.state.set_login_user(std::make_shared<User>(uin, *answer.nick, ctx.endpoints));
  box.refresh();
}

}  // namespace loomhaven
