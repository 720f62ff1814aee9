// Everything one login's service work needs, passed explicitly instead of read from
// globals: the transport, the window's page session, the harvest's state, the status
// line, the addresses, time and waiting, and this login's cancellation.
#pragma once

#include <chrono>
#include <string>
#include <utility>

#include "loomhaven/build_settings.h"
#include "model/endpoints.h"
#include "model/page_session.h"
#include "model/session_state.h"
#include "model/status.h"
#include "model/timing.h"
#include "service/answer_log.h"
#include "service/http_client.h"
#include "service/pacing.h"
#include "service/request_limits.h"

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
  // Every request of the service client is bounded by its kind's limits; tests shorten them.
  RequestLimitTable limits{};
  // How long the paced request waits out a busy service before it gives up and raises
  // is_stop; zero gives up after the first five refused attempts.
  std::chrono::minutes patience{0};
  // This harvest's pauses, grown by refusals.
  Pacing pacing{};
  // As deep into the feed as the probe looks and a walk goes: a feed that never ends is
  // not followed further. Tests make it shallow.
  long long deepest_offset = 10000000;
  // Where every feed answer is kept as it came, before anything is made of it; none: the
  // answers are not kept (a harvest in memory only, the tests of the requests).
  AnswerLog* answers = nullptr;
};

// A request of this login: `kind`'s limits, ended by the login's cancellation.
inline HttpRequest service_request(const ServiceContext& ctx, RequestKind kind, std::string url) {
  return limited_request(std::move(url), ctx.limits[kind], &ctx.cancel);
}

}  // namespace loomhaven
