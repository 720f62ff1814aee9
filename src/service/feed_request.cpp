/*
 * Builds the GET for one feed page and sends it with the login's cookies. get_message_unsafe
 * derives the query from the session's stored login; send_service_request, which takes other
 * requests too, adds headers and cookies and turns a failed request into an empty result.
 */
#include "service/feed_request.h"

#include "service/browser_headers.h"

namespace loomhaven {

std::optional<FeedAnswer> get_message_unsafe(ServiceContext& ctx, long long start,
                                             long long count) {
  // Stands outside the try of send_service_request, so LoginMissing reaches the caller instead of
  // becoming an empty result.
  LoginKeys keys = stored_login_keys(ctx.session);
  if (ctx.cancel.cancelled()) return std::nullopt;

  const std::string g_tk = std::to_string(keys.g_tk);
  HttpRequest request = service_request(ctx, RequestKind::feed_page, ctx.endpoints.feed_page());
  request.query = {
      {"uin", keys.uin},
      {"begin_time", ""},
      {"end_time", ""},
      {"getappnotification", "1"},
      {"getnotifi", "1"},
      {"has_get_key", "0"},
      {"offset", std::to_string(start)},
      {"set", "0"},
      {"count", std::to_string(count)},
      {"useutf8", "1"},
      {"outputhtmlfeed", "1"},
      {"scope", "1"},
      {"format", "jsonp"},
      {"g_tk", g_tk},
      {"g_tk", g_tk},
  };
  return send_service_request(ctx, std::move(request), std::move(keys.cookies));
}

std::optional<ServiceAnswer> send_service_request(ServiceContext& ctx, HttpRequest request,
                                                  CookieMap cookies) {
  request.headers = browser_headers(ctx.endpoints);
  request.cookies = std::move(cookies);
  try {
    // Braced initialisers run left to right, so both clocks are read after get returns and give
    // the arrival time, not the sending time.
    ServiceAnswer answer{ctx.http.get(request), stored_address(request), ctx.clock.now_local(),
                         ctx.clock.unix_seconds(), std::nullopt};
    return answer;
  } catch (const std::exception&) {
    // A failed request is "no response"; the paced request decides what that means.
    return std::nullopt;
  }
}

}  // namespace loomhaven
