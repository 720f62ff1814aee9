// Helpers for tests that talk to the service double over real HTTP.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fakeqzone/fake_qzone.h"
#include "service/curl_http_client.h"

namespace loomhaven::fakewire {

// The service's two 31-bit tokens, written out here independently of both the client
// and the double; the cookies they are made from are ASCII, so bytes are code points.
inline std::string token(std::uint32_t start, std::string_view text) {
  std::uint64_t t = start;
  for (const unsigned char c : text) t = (t + (t << 5) + c) & 0xFFFFFFFFu;
  return std::to_string(t & 0x7FFFFFFFu);
}

// Talks to one started double over real HTTP.
struct Wire {
  explicit Wire(fakeqzone::Options options = {}) : fake(std::move(options)) { fake.start(); }

  HttpResponse get(const std::string& path, QueryList query = {}, CookieMap cookies = {},
                   bool follow = false) {
    HttpRequest request;
    request.url = fake.origin() + path;
    request.query = std::move(query);
    request.cookies = std::move(cookies);
    request.follow_redirects = follow;
    return client.get(request);
  }

  HttpResponse feed(int offset, int count, CookieMap cookies, std::optional<std::string> g_tk = {},
                    int g_tk_times = 2, std::string uin = "123456789") {
    const auto p_skey = cookies.find("p_skey");
    const std::string tk =
        g_tk.value_or(token(5381, p_skey == cookies.end() ? "" : p_skey->second));
    QueryList query = {{"uin", uin},
                       {"begin_time", ""},
                       {"end_time", ""},
                       {"getappnotification", "1"},
                       {"getnotifi", "1"},
                       {"has_get_key", "0"},
                       {"offset", std::to_string(offset)},
                       {"set", "0"},
                       {"count", std::to_string(count)},
                       {"useutf8", "1"},
                       {"outputhtmlfeed", "1"},
                       {"scope", "1"},
                       {"format", "jsonp"}};
    for (int i = 0; i < g_tk_times; ++i) query.emplace_back("g_tk", tk);
    return get(fake.feed_path(), std::move(query), std::move(cookies));
  }

  HttpResponse feed(int offset, int count) { return feed(offset, count, fake.login_cookies()); }

  fakeqzone::FakeQzone fake;
  CurlHttpClient client;
};

inline fakeqzone::Options account(int items, std::uint32_t seed = 1) {
  fakeqzone::Options options;
  options.items = items;
  options.seed = seed;
  options.account_uin = "o0123456789";
  return options;
}

inline std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) {
    ++count;
  }
  return count;
}

}  // namespace loomhaven::fakewire
