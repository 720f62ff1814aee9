#include "app/route_table.h"

#include <algorithm>
#include <array>

namespace loomhaven {

namespace {

constexpr std::array routes{
    Route{"GetContent", RouteKind::get_content, "获取内容"},
    Route{"User", RouteKind::list, "说说列表", ListSource::user_says, 2},
    Route{"Leave", RouteKind::list, "留言列表", ListSource::leaves, 1},
    Route{"Friends", RouteKind::list, "好友列表", ListSource::friends, 4},
    Route{"Forward", RouteKind::list, "转发列表", ListSource::forward, 2},
    Route{"Other", RouteKind::list, "其他列表", ListSource::other, 2},
    Route{"Pictures", RouteKind::pictures, "照片墙"},
    Route{"Logout", RouteKind::logout, "退出当前账号登录"},
};

}  // namespace

const Route* find_route(std::string_view tag) {
  const auto* found =
      std::find_if(routes.begin(), routes.end(), [&](const Route& r) { return r.tag == tag; });
  return found == routes.end() ? nullptr : &*found;
}

std::size_t record_count(const Route& route, const StateSnapshot& snapshot) {
  if (route.kind == RouteKind::pictures) {
    return static_cast<std::size_t>(
        std::count_if(snapshot.all_messages.begin(), snapshot.all_messages.end(),
                      [](const MessagePtr& m) { return m && m->images && !m->images->empty(); }));
  }
  switch (route.source) {
    case ListSource::user_says:
      return snapshot.user_says.size();
    case ListSource::leaves:
      return snapshot.leaves.size();
    case ListSource::friends:
      return snapshot.friends.size();
    case ListSource::forward:
      return snapshot.forward.size();
    case ListSource::other:
      return snapshot.other.size();
    case ListSource::none:
      break;
  }
  return 0;
}

}  // namespace loomhaven
