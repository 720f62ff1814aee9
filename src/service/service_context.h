// Everything one login's service work needs, passed explicitly instead of read from
// globals: the transport, the window's page session, the harvest's state, the status
// line, the addresses, time and waiting, and this login's cancellation.
#pragma once

#include <chrono>

#include "loomhaven/build_settings.h"
#include "model/endpoints.h"
#include "model/page_session.h"
#include "model/session_state.h"
#include "model/status.h"
#include "model/timing.h"
#include "service/http_client.h"
#include "service/pacing.h"

namespace loomhaven {

struct ServiceContext {
  HttpClient& http;
  PageSession& session;
  SessionState& state;
  StatusSink& status;
  const Endpoints& endpoints;
  const Clock& clock;
  Sleeper& sleeper;
  // Raised by logout or by closing the window: waits end, no further request is sent.
  const Cancellation& cancel;
  // Debug builds report more (the probe's failures, every page's HTML).
  bool debug = build::is_debug;
  // Every request of the service client is bounded by these; tests shorten them.
  std::chrono::milliseconds connect_timeout{5000};
  std::chrono::milliseconds read_timeout{10000};
  // How long the paced request waits out a busy service before it gives up and raises
  // is_stop; zero gives up after the first five refused attempts.
  std::chrono::minutes patience{0};
  // This harvest's pauses, grown by refusals.
  Pacing pacing{};
};

}  // namespace loomhaven
