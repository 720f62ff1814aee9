// The end of a harvest: ranks the people, removes duplicate people and messages,
// orders the messages newest first and sorts them into the four category lists.
#pragma once

#include "model/session_state.h"
#include "model/status.h"

namespace loomhaven {

// Reports a failure (no logged-in user, for one) on the status line and leaves the
// state as far as it got.
void clean_content(SessionState& state, StatusSink& status);

}  // namespace loomhaven
