// Which page each navigation tag builds. Pages are built anew on every press, from the
// state as it is at that moment, never from lists captured earlier.
#pragma once

#include <cstddef>
#include <string_view>

#include "export/export_records.h"
#include "model/session_state.h"

namespace loomhaven {

enum class RouteKind { get_content, list, pictures, logout };
enum class ListSource { none, user_says, leaves, friends, forward, other };

struct Route {
  std::string_view tag;
  RouteKind kind;
  std::string_view title;
  ListSource source = ListSource::none;
  int page_size = 0;
};

// Nothing for a tag that no page answers to.
const Route* find_route(std::string_view tag);

// The list a list route shows, read from this snapshot; nothing for any other route.
std::vector<ExportRecord> route_records(const Route& route, const StateSnapshot& snapshot);

}  // namespace loomhaven
