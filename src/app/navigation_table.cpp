#include "app/navigation_table.h"

#include <algorithm>
#include <vector>

namespace loomhaven {

namespace {

std::string_view owner_list_tag(sources::SourceKey key) {
  return key == sources::SourceKey::posts ? "AllPosts" : "Guestbook";
}

std::vector<Route> make_routes() {
  std::vector<Route> routes{{"获取内容", "GetContent", RouteKind::get_content, true}};
  for (const ResultList& list : result_lists()) {
    routes.push_back({list.title, list.key, RouteKind::list, false, &list});
  }
  routes.push_back({"照片墙", "Pictures", RouteKind::pictures, false});
  routes.push_back({"退出当前账号登录", "Logout", RouteKind::logout, true});
  routes.push_back({"Powered by Pellwick", "Github", RouteKind::author_page, true});
  // The owner's own lists after every button of the window's own, under a heading: the
  // buttons above stay where they always were (logout within a window of the least height),
  // and the panel scrolls to these.
  for (const sources::ListSource& source : sources::list_sources()) {
    routes.push_back({source.title, owner_list_tag(source.key), RouteKind::owner_list, false,
                      nullptr, &source,
                      routes.back().kind == RouteKind::owner_list ? "" : "完整备份"});
  }
  return routes;
}

}  // namespace

std::span<const Route> navigation_routes() {
  static const std::vector<Route> routes = make_routes();
  return routes;
}

const Route* find_route(std::string_view tag) {
  const auto routes = navigation_routes();
  const auto found =
      std::find_if(routes.begin(), routes.end(), [tag](const Route& r) { return r.tag == tag; });
  return found == routes.end() ? nullptr : &*found;
}

}  // namespace loomhaven
