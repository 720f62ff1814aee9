// The navigation's buttons in the order the left panel shows them, with their route tags
// and the page each one builds. The list buttons come from the table of result lists, the
// owner's lists from the table of sources.
#pragma once

#include <span>
#include <string_view>

#include "model/result_lists.h"
#include "sources/source_page.h"

namespace loomhaven {

enum class RouteKind { get_content, list, pictures, logout, author_page, owner_list };

struct Route {
  std::string_view label;
  std::string_view tag;
  RouteKind kind;
  // Locked (at start and after logout) only these stay enabled; unlocked, all are.
  bool enabled_when_locked = false;
  // The list a list route shows.
  const ResultList* list = nullptr;
  // The owner's list an owner_list route shows.
  const sources::ListSource* source = nullptr;
  // Over the first button of a group of its own, the group's heading.
  std::string_view heading = {};

  // Every button routes but the author's link, a text button that opens a web page.
  bool raised() const { return kind != RouteKind::author_page; }
};

// The buttons, in order: the nine of the feed's lists and the window, then the owner's
// lists ("全部说说", "留言板") under a heading of their own.
std::span<const Route> navigation_routes();

// Nothing for a tag that no button carries.
const Route* find_route(std::string_view tag);

}  // namespace loomhaven
