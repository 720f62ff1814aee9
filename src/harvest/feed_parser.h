// Finds the feed items in one page of feed HTML and turns each into a Message with
// its author and comment block, appended to the session's lists.
#pragma once

#include <functional>
#include <string_view>

#include "model/endpoints.h"
#include "model/records.h"
#include "model/session_state.h"
#include "model/timing.h"

namespace loomhaven {

// Called after each appended message (the application refreshes its window there).
using MessageAppended = std::function<void(const MessagePtr&)>;

// Appends every item of the page to state.all_messages and every author to
// state.friends, under state.mutex; the callback runs without the lock held.
void parse_feed_page(std::string_view html, SessionState& state,
                     const Clock& clock = system_clock(),
                     const Endpoints& endpoints = Endpoints::from_build(),
                     const MessageAppended& on_appended = {});

}  // namespace loomhaven
