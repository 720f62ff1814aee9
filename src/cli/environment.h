// What a run of the command-line exporter reaches outside itself (the network, the clock,
// the terminal, the keyring, the desktop), passed in so that tests run every command
// against the service double.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "cli/terminal.h"
#include "desktop/desktop_notifier.h"
#include "desktop/kept_logins.h"
#include "desktop/user_timer.h"
#include "files/platform.h"
#include "model/endpoints.h"
#include "model/timing.h"
#include "service/http_client.h"
#include "service/request_limits.h"

namespace loomhaven::cli {

struct Environment {
  HttpClient& http;
  const Endpoints& endpoints;
  const Clock& clock;
  Sleeper& sleeper;
  // The first Ctrl-C: ends the login's polling and harvest at once.
  Cancellation& stop_harvest;
  // The second Ctrl-C: ends the picture downloads of the HTML pages too.
  Cancellation& stop_downloads;
  Terminal& err;
  std::FILE* out;
  PlatformInfo platform;
  std::filesystem::path qr_png;  // where the code is also written as a picture
  bool ansi_colours = false;
  std::chrono::milliseconds poll_period{2000};
  RequestLimitTable limits{};
  // Someone may read a QR code on standard error; without, an expired kept login ends the
  // run instead of showing one.
  bool interactive = true;
  // The system keyring's kept logins and the desktop's notifications; none: neither.
  desktop::KeptLogins* kept_logins = nullptr;
  desktop::DesktopNotifier* notifier = nullptr;
  // This program by absolute path (a scheduled update runs it), and how systemctl --user
  // is run.
  std::filesystem::path program{};
  desktop::SystemctlUser systemctl = desktop::run_systemctl_user;
};

}  // namespace loomhaven::cli
