// Which page each navigation tag builds. Pages are built anew on every press, from the
// state as it is at that moment, never from lists captured earlier.
#pragma once

#include <cstddef>
#include <string_view>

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

// How many records the page of a list or picture route shows in this snapshot.
std::size_t record_count(const Route& route, const StateSnapshot& snapshot);

}  // namespace loomhaven
