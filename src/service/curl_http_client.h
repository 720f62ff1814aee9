// The production HttpClient on libcurl: plain GETs with ordered queries, replaced
// default headers, a cookie map, per-request redirects, time limits and cancellation.
#pragma once

#include "service/http_client.h"

namespace loomhaven {

// Redirects followed at most, when a request follows them at all.
inline constexpr long redirect_limit = 10;

// Stateless between requests (one curl handle per request), so one instance may serve
// several threads at once. Only http and https are spoken, also across redirects, and
// certificates are always verified.
class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient();
  HttpResponse get(const HttpRequest& request) override;
};

}  // namespace loomhaven
