// One page of the account's activity feed, asked for as it is, without pacing or retry.
#pragma once

#include <optional>
#include <string>

#include "model/date_time.h"
#include "service/answer_log.h"
#include "service/login_keys.h"
#include "service/service_context.h"

namespace loomhaven {

// An answer of the service with what the harvest needs beside the response: the address
// it may be kept under, when it came (the feed's relative times are read against that
// moment), and where the context's answer log kept it.
struct ServiceAnswer : HttpResponse {
  std::string address;
  DateTime fetched_local;
  double fetched_unix = 0;
  std::optional<KeptAnswer> kept;
};
using FeedAnswer = ServiceAnswer;

// Sends `request` with the login's cookies and the browser's headers, the login's limits
// and cancellation: the answer as it came, whatever its status; nothing when the request
// itself failed (silently).
std::optional<ServiceAnswer> send_service_request(ServiceContext& ctx, HttpRequest request,
                                                  CookieMap cookies);

// The response as it came, whatever its status; nothing when the request itself failed
// (silently). Throws LoginMissing before sending anything when the login is unusable.
std::optional<FeedAnswer> get_message_unsafe(ServiceContext& ctx, long long start, long long count);

}  // namespace loomhaven
