#include "service/quote.h"

#include <nlohmann/json.hpp>

#include "service/browser_headers.h"

namespace loomhaven {

namespace {

constexpr std::chrono::milliseconds connect_limit{5000};
constexpr std::chrono::milliseconds read_limit{10000};

Quote fallback() { return Quote{"故地重游就像是刻舟求剑，但只有那年胜过年年", "互联网"}; }

}  // namespace

Quote get_hitokoto(HttpClient& http, const Endpoints& endpoints, const Cancellation* cancel) {
  try {
    HttpRequest request;
    request.url = endpoints.quote;
    request.headers = browser_headers(endpoints);
    request.connect_timeout = connect_limit;
    request.read_timeout = read_limit;
    request.cancel = cancel;
    const HttpResponse answer = http.get(request);
    if (answer.status != 200) return fallback();
    const auto json = nlohmann::json::parse(answer.body);
    return Quote{json.at("hitokoto").get<std::string>(), json.at("from").get<std::string>()};
  } catch (const std::exception&) {
    // The dashboard shows a quote whatever happens; nothing is reported.
    return fallback();
  }
}

}  // namespace loomhaven
