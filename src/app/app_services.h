// What the application is given from outside: the transport, the addresses, time and
// waiting, the persistent store and the platform. main passes the real ones; tests pass
// doubles, so that a whole login and harvest runs against a fake service in milliseconds.
#pragma once

#include <QUrl>
#include <chrono>
#include <filesystem>
#include <functional>

#include "desktop/desktop_notifier.h"
#include "desktop/kept_logins.h"
#include "desktop/launcher_progress.h"
#include "files/platform.h"
#include "harvest/harvest_driver.h"
#include "loomhaven/build_settings.h"
#include "model/endpoints.h"
#include "model/timing.h"
#include "service/http_client.h"

namespace loomhaven {

struct AppServices {
  AppServices(HttpClient& http_client, Endpoints addresses, const Clock& time, Sleeper& waits,
              ClientStorage& client_storage)
      : http(http_client),
        endpoints(std::move(addresses)),
        clock(time),
        sleeper(waits),
        storage(client_storage) {}

  HttpClient& http;
  Endpoints endpoints;
  const Clock& clock;
  Sleeper& sleeper;
  ClientStorage& storage;
  std::function<PlatformInfo()> platform = current_platform;
  // Opens an address in the system browser.
  std::function<void(const QUrl&)> open_url;
  std::chrono::milliseconds poll_period{2000};
  // Empty: no log file (release builds).
  std::filesystem::path log_file;
  // Where every failure reported on the status line is printed as well, so that its text
  // can be copied into a report after the status line moved on: standard output in the
  // application, nowhere in tests.
  std::FILE* failures = nullptr;
  bool debug = build::is_debug;
  // The desktop around the window: the keyring's kept logins, notifications and the
  // launcher's progress. None: the window does without (tests that do not look at them).
  desktop::KeptLogins* kept_logins = nullptr;
  desktop::DesktopNotifier* notifier = nullptr;
  desktop::LauncherProgress* launcher = nullptr;
  // The command-line exporter, which a scheduled daily update runs; empty: none to run.
  std::filesystem::path exporter{};
};

}  // namespace loomhaven
