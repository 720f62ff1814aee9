/*
 * Checks how check_kept_login turns one profile request, made with a stored cookie map, into
 * valid, expired or unknown. Each table row scripts an answer or a thrown HttpError, and the loop
 * compares the state, the reason and the request that was sent. A second test covers maps that
 * lack a needed cookie, which are judged without any request.
 */
#include "service/kept_login_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "service/browser_headers.h"
#include "support/scripted_http.h"

namespace loomhaven {
namespace {

using testing::ScriptedHttp;

// "小明" in GBK.
const std::string gbk_nick = "\xD0\xA1\xC3\xF7";

// Expected values below derive from this map: the uin loses its "o" and leading zeros and becomes
// 12345, and g_tk comes from p_skey. Starting at 5381 and taking h * 33 + byte over "abc" gives
// 177670, 5863208, then 193485963.
const CookieMap kept{{"uin", "o0000012345"}, {"p_skey", "abc"}, {"skey", "secret-skey"}};

HttpResponse gbk(std::string body, long status = 200) {
  return ScriptedHttp::ok(std::move(body), "gbk", status);
}

// Every answer the profile request can bring, and what it says of a kept login: only the
// service's own word (a code, a missing nick) forgets it; a failure to hear that word keeps
// it for the next run.
TEST(KeptLoginCheck, JudgesTheProfileAnswer) {
  // The rows fix the precedence of the signs. The HTTP status comes before the body, so a 503
  // carrying -3000 is still unknown; a nonzero code outweighs a nick that is present; a missing
  // code is no obstacle if the nick is there.
  const struct {
    const char* name;
    // A function rather than a ready response, so that a row can throw from inside the request as
    // a failed transfer does.
    std::function<HttpResponse()> answer;
    KeptLoginState state;
    const char* reason;  // a part of it
  } cases[] = {
      {"the profile",
       [] { return gbk("_Callback({\"code\":0,\"data\":{\"nick\":\"" + gbk_nick + "\"}});\n"); },
       KeptLoginState::valid, ""},
      {"the profile without a code",
       [] { return gbk("{\"data\":{\"nick\":\"" + gbk_nick + "\"}}"); }, KeptLoginState::valid, ""},
      {"logged out", [] { return gbk("_Callback({\"code\":-3000,\"message\":\"x\"});\n"); },
       KeptLoginState::expired, "-3000"},
      {"another code, with a nick",
       [] { return gbk("{\"code\":-4001,\"data\":{\"nick\":\"" + gbk_nick + "\"}}"); },
       KeptLoginState::expired, "-4001"},
      {"no nick", [] { return gbk("{\"code\":0,\"data\":{\"name\":\"x\"}}"); },
       KeptLoginState::expired, "nick"},
      {"no data", [] { return gbk("{\"code\":0}"); }, KeptLoginState::expired, "data"},
      {"a 503 that says logged out", [] { return gbk("{\"code\":-3000}", 503); },
       KeptLoginState::unknown, "503"},
      {"a 500 page", [] { return gbk("<html>500</html>", 500); }, KeptLoginState::unknown, "500"},
      {"no connection", []() -> HttpResponse { throw HttpError("无法连接"); },
       KeptLoginState::unknown, "无法连接"},
      {"a time limit", []() -> HttpResponse { throw HttpError("超时", HttpFailure::stalled); },
       KeptLoginState::unknown, "超时"},
      {"not JSON", [] { return gbk("<html>please wait</html>"); }, KeptLoginState::unknown, "JSON"},
      {"not GBK", [] { return gbk("{\"data\":{\"nick\":\"\xFF\xFF\"}}"); }, KeptLoginState::unknown,
       "GBK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHttp http([&c](const HttpRequest&) { return c.answer(); });
    const Endpoints endpoints = Endpoints::all_at("https://svc.test");
    const KeptLoginCheck check = check_kept_login(http, endpoints, kept);
    EXPECT_EQ(check.state, c.state);
    // For a valid login the expected part is empty and matches any text, so the check for an empty
    // reason further down does the work there.
    EXPECT_NE(check.reason.find(c.reason), std::string::npos) << check.reason;
    // The reason may be shown or logged, so neither key of the kept map may appear in it.
    EXPECT_EQ(check.reason.find("abc"), std::string::npos) << "a cookie value in the reason";
    EXPECT_EQ(check.reason.find("secret-skey"), std::string::npos);
    if (c.state == KeptLoginState::valid) {
      EXPECT_EQ(check.uin, "12345");
      EXPECT_EQ(check.nick, "小明");
      EXPECT_TRUE(check.reason.empty());
    } else {
      // Holds also for the -4001 row, whose answer does contain a nick.
      EXPECT_TRUE(check.nick.empty());
    }

    // The profile request as the after-login sequence sends it, with the whole kept map.
    ASSERT_EQ(http.count(), 1u);
    const HttpRequest sent = http.requests()[0];
    EXPECT_EQ(sent.url,
              "https://svc.test/proxy/domain/vip.qzone.qq.com/fcg-bin/fcg_get_vipinfo_mobile");
    EXPECT_EQ(sent.query, (QueryList{{"get_all", "1"}, {"uin", "12345"}, {"g_tk", "193485963"}}));
    // The whole map goes out, including skey, which the query does not use.
    EXPECT_EQ(sent.cookies, kept);
    EXPECT_EQ(sent.headers, browser_headers(endpoints));
    EXPECT_EQ(testing::limits_of(sent), default_limits(RequestKind::profile));
  }
}

// The maps lack p_skey, uin and both. Without them no uin or g_tk can be formed, so the answer is
// expired, with a reason, and the scripted code 0 is never fetched.
TEST(KeptLoginCheck, AMapThatCannotLogInIsExpiredWithoutARequest) {
  for (const CookieMap& map : {CookieMap{{"uin", "o0000012345"}, {"skey", "s"}},
                               CookieMap{{"p_skey", "abc"}}, CookieMap{}}) {
    ScriptedHttp http([](const HttpRequest&) { return gbk("{\"code\":0}"); });
    const KeptLoginCheck check = check_kept_login(http, Endpoints::all_at("https://svc.test"), map);
    EXPECT_EQ(check.state, KeptLoginState::expired);
    EXPECT_FALSE(check.reason.empty());
    EXPECT_EQ(http.count(), 0u);
  }
}

}  // namespace
}  // namespace loomhaven
