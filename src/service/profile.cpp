#include "service/profile.h"

#include <memory>
#include <stdexcept>

#include "service/browser_headers.h"
#include "service/login_keys.h"
#include "service/profile_body.h"

namespace loomhaven {

void get_login_user_info(ServiceContext& ctx, UserBox& box) {
  LoginKeys keys = stored_login_keys(ctx.session);

  HttpRequest request =
      service_request(ctx, RequestKind::profile,
                      ctx.endpoints.profile_proxy + "/proxy/domain/" +
                          ctx.endpoints.profile_service_host + "/fcg-bin/fcg_get_vipinfo_mobile");
  request.query = {{"get_all", "1"}, {"uin", keys.uin}, {"g_tk", std::to_string(keys.g_tk)}};
  request.headers = browser_headers(ctx.endpoints);
  request.cookies = std::move(keys.cookies);
  const ProfileAnswer answer = read_profile_answer(ctx.http.get(request).body);

  // The avatar needs only the account number: it shows even when the name is missing.
  box.set_avatar(ctx.endpoints.avatar_url(keys.uin));
  if (!answer.nick) throw std::runtime_error(answer.missing);
  box.set_name(*answer.nick);
  ctx.state.set_login_user(std::make_shared<User>(keys.uin, *answer.nick, ctx.endpoints));
  box.refresh();
}

}  // namespace loomhaven
