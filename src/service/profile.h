// The profile lookup: the logged-in account's nickname, shown in the user box together
// with its avatar, and the logged-in user of the session state.
#pragma once

#include <string>

#include "service/login_keys.h"
#include "service/service_context.h"

namespace loomhaven {

// The left panel's user box. Implementations carry every change over to the UI thread.
class UserBox {
 public:
  virtual ~UserBox() = default;
  virtual void set_avatar(const std::string& url) = 0;
  virtual void set_name(const std::string& name) = 0;
  virtual void refresh() = 0;
};

// The profile request of a login: the account number and its token in the query, the
// whole cookie map, the browser header set, bounded by `limits` and ended by `cancel`.
HttpRequest profile_request(const Endpoints& endpoints, LoginKeys keys, const RequestLimits& limits,
                            const Cancellation* cancel);

// Throws (a std::exception whose what() is fit for the status line) on every failure: no
// stored login, a failed request, a body that is not GBK or not JSON, no "data"/"nick".
void get_login_user_info(ServiceContext& ctx, UserBox& box);

}  // namespace loomhaven
