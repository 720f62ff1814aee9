// The login poller's loop around a QR login: the desktop application and the command-line
// exporter both wait for the scan through it.
#pragma once

#include <chrono>
#include <functional>

#include "service/qr_login.h"
#include "service/service_context.h"

namespace loomhaven {

struct PollerSettings {
  std::chrono::milliseconds period{2000};
};

// The login poller: until the code's state turns final or `ctx.cancel` is raised (the page
// was replaced, logout, close), reports the state's status text at INFO, polls once, and
// waits a period. A poll that completes the login calls `on_login`, which hands the login
// to its harvest worker; the code's state is final then, and the poller ends. A session
// without a code to poll skips the poll and keeps waiting for one.
void run_login_poller(ServiceContext& ctx, QrStatusView& view,
                      const std::function<void()>& on_login, PollerSettings settings = {});

}  // namespace loomhaven
