// A ServiceContext over test doubles: scripted HTTP, a recording status line, a fixed
// clock and a counting sleeper, with a fresh page session and state for each test.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "service/service_context.h"
#include "support/recording_sinks.h"
#include "support/scripted_http.h"

namespace loomhaven::testing {

struct ServiceFixture {
  ScriptedHttp http;
  PageSession session;
  SessionState state;
  RecordingStatus status;
  Endpoints endpoints = Endpoints::all_at("https://svc.test");
  FixedClock clock{DateTime{2024, 5, 1, 9, 30, 0}, 1700000000.5};
  CountingSleeper sleeper;
  Cancellation cancel;
  ServiceContext ctx{http, session, state, status, endpoints, clock, sleeper, cancel, false};

  // A stored login as the signature check leaves it.
  void log_in(std::string uin_cookie = "o0000012345", std::string p_skey = "abc") {
    session.store_user_cookies_once(
        CookieMap{{"uin", std::move(uin_cookie)}, {"p_skey", std::move(p_skey)}, {"skey", "s"}});
  }
};

// "/path?a=1&b=" -> ("/path" after the origin, {{"a","1"},{"b",""}}); no decoding.
struct SplitUrl {
  std::string path;
  std::vector<std::pair<std::string, std::string>> query;
  std::string raw_query;
};

inline SplitUrl split_url(std::string_view url) {
  SplitUrl out;
  const auto scheme = url.find("://");
  const auto path_start = url.find('/', scheme == std::string_view::npos ? 0 : scheme + 3);
  const auto question = url.find('?');
  out.path = std::string{url.substr(path_start, question == std::string_view::npos
                                                    ? std::string_view::npos
                                                    : question - path_start)};
  if (question == std::string_view::npos) return out;
  out.raw_query = std::string{url.substr(question + 1)};
  std::string_view rest = out.raw_query;
  while (!rest.empty()) {
    const auto amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    const auto eq = pair.find('=');
    out.query.emplace_back(std::string{pair.substr(0, eq)},
                           eq == std::string_view::npos ? "" : std::string{pair.substr(eq + 1)});
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
  }
  return out;
}

}  // namespace loomhaven::testing
