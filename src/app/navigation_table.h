// The navigation's buttons in the order the left panel shows them, with their route tags
// and the page each one builds. The list buttons come from the table of result lists.
#pragma once

#include <span>
#include <string_view>

#include "model/result_lists.h"

namespace loomhaven {

enum class RouteKind { get_content, list, pictures, logout, author_page };

struct Route {
  std::string_view label;
  std::string_view tag;
  RouteKind kind;
  // Locked (at start and after logout) only these stay enabled; unlocked, all are.
  bool enabled_when_locked = false;
  // The list a list route shows.
  const ResultList* list = nullptr;

  // Every button routes but the author's link, a text button that opens a web page.
  bool raised() const { return kind != RouteKind::author_page; }
};

// The nine buttons, in order.
std::span<const Route> navigation_routes();

// Nothing for a tag that no button carries.
const Route* find_route(std::string_view tag);

}  // namespace loomhaven
