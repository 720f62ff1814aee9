/*
 * Converts a tag to its route value and back; a tag without a button gives the empty route, whose
 * tag reads as an empty string.
 */
#include "app/navigation_route.h"

#include "views/qt_text.h"

namespace loomhaven {

NavigationRoute NavigationRoute::for_tag(std::string_view tag) {
  const Route* route = find_route(tag);
  return route ? NavigationRoute(*route) : NavigationRoute();
}

QString NavigationRoute::tag() const { return route_ ? to_qstring(route_->tag) : QString(); }

}  // namespace loomhaven
