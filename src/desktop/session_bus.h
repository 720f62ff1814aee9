// The user's session bus, for the few calls the desktop layer makes: whether a service is
// there, a method call, a signal. Each call opens the bus afresh and gives up within a
// few seconds, so that a missing or stuck desktop never holds up a backup.
#pragma once

#include <string>

namespace loomhaven::desktop {

// Whether `name` has an owner on the session bus or can be started there; false without
// a session bus.
bool name_on_session_bus(const std::string& name);

}  // namespace loomhaven::desktop
