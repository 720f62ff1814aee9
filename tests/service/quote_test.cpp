/*
 * Checks that get_hitokoto makes one plain request with the browser headers and turns the JSON
 * answer into a quote, and that a failure gives a fixed quote instead of an exception.
 */
#include "service/quote.h"

#include <gtest/gtest.h>

#include "service/browser_headers.h"
#include "support/scripted_http.h"

namespace loomhaven {
namespace {

using testing::ScriptedHttp;

// Has to match the built-in quote of get_hitokoto character for character.
const Quote fallback{"故地重游就像是刻舟求剑，但只有那年胜过年年", "互联网"};

TEST(Quote, ReadsTheServiceAnswerWithTheBrowserHeaders) {
  const Endpoints endpoints = Endpoints::all_at("https://svc.test");
  ScriptedHttp http([](const HttpRequest&) {
    return ScriptedHttp::ok(R"({"id":1,"hitokoto":"一句话","from":"某处","type":"a"})");
  });
  EXPECT_EQ(get_hitokoto(http, endpoints), (Quote{"一句话", "某处"}));
  const HttpRequest r = http.requests().at(0);
  EXPECT_EQ(r.url, "https://svc.test/");
  EXPECT_TRUE(r.query.empty());
  EXPECT_TRUE(r.cookies.empty());
  EXPECT_EQ(r.headers, browser_headers(endpoints));
  // No login context is passed in here, so the limits are the defaults for a quote.
  EXPECT_EQ(testing::limits_of(r), default_limits(RequestKind::quote));
}

// The 404 carries a usable body, so the status alone must rule it out. An answer with only one
// usable field gives the whole fallback, never a mix of "a" and the fallback's source.
TEST(Quote, AnyFailureGivesTheFallback) {
  const Endpoints endpoints = Endpoints::all_at("https://svc.test");
  const ScriptedHttp::Handler handlers[] = {
      [](const HttpRequest&) {
        return ScriptedHttp::ok(R"({"hitokoto":"a","from":"b"})", "", 404);
      },
      [](const HttpRequest&) { return ScriptedHttp::ok("<html>not json</html>"); },
      [](const HttpRequest&) { return ScriptedHttp::ok(R"({"hitokoto":"a"})"); },
      [](const HttpRequest&) { return ScriptedHttp::ok(R"({"hitokoto":null,"from":"b"})"); },
      [](const HttpRequest&) -> HttpResponse { throw HttpError("could not connect"); },
  };
  for (const auto& handler : handlers) {
    ScriptedHttp http(handler);
    EXPECT_EQ(get_hitokoto(http, endpoints), fallback);
  }
}

}  // namespace
}  // namespace loomhaven
