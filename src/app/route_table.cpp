/*
 * Maps a navigation tag to its fixed route and turns a list route into the records its page shows.
 * The caller looks up the tag with find_route(), checks for null, and passes the route with a
 * state snapshot to route_records(), which picks the snapshot's list by the route's source.
 * Nothing here keeps state.
 */
#include "app/route_table.h"

#include <algorithm>
#include <array>

namespace loomhaven {

namespace {

// Routes that are not lists leave out the last two fields and so get ListSource::none and
// page_size 0.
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
  // The match is exact, case included: "User" is found, "user" is not.
  const auto* found =
      std::find_if(routes.begin(), routes.end(), [&](const Route& r) { return r.tag == tag; });
  // Points into the constant table, so it stays valid for the whole run and the caller must not
  // free it.
  return found == routes.end() ? nullptr : &*found;
}

std::vector<ExportRecord> route_records(const Route& route, const StateSnapshot& snapshot) {
  if (route.kind != RouteKind::list) return {};
  switch (route.source) {
    case ListSource::user_says:
      return to_export_records(snapshot.user_says);
    case ListSource::leaves:
      return to_export_records(snapshot.leaves);
    case ListSource::friends:
      return to_export_records(snapshot.friends);
    case ListSource::forward:
      return to_export_records(snapshot.forward);
    case ListSource::other:
      return to_export_records(snapshot.other);
    // A list route without a source ends up with no records, like a route of another kind.
    case ListSource::none:
      break;
  }
  return {};
}

}  // namespace loomhaven
