/*
 * Fetches one quote and turns every status but 200, and every std::exception on the way, into one
 * fixed pair.
 */
#include "service/quote.h"

#include <nlohmann/json.hpp>

#include "service/browser_headers.h"
#include "service/request_limits.h"

namespace loomhaven {

namespace {

Quote fallback() { return Quote{"故地重游就像是刻舟求剑，但只有那年胜过年年", "互联网"}; }

}  // namespace

Quote get_hitokoto(HttpClient& http, const Endpoints& endpoints, const Cancellation* cancel) {
  try {
    HttpRequest request =
        limited_request(endpoints.quote, default_limits(RequestKind::quote), cancel);
    request.headers = browser_headers(endpoints);
    const HttpResponse answer = http.get(request);
    if (answer.status != 200) return fallback();
    // Malformed JSON, a missing key or a value that is not a string throws here and ends in the
    // catch below.
    const auto json = nlohmann::json::parse(answer.body);
    return Quote{json.at("hitokoto").get<std::string>(), json.at("from").get<std::string>()};
  } catch (const std::exception&) {
    // The dashboard shows a quote whatever happens; nothing is reported.
    return fallback();
  }
}

}  // namespace loomhaven
