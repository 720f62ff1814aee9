/*
 * Pins down the lookup of the logged-in user: one request to the profile address, an answer
 * decoded from GBK, stripped of its callback wrapper and parsed, then a nick shown in the box and
 * kept as the login user. The first two tests take decoding and unwrapping alone; the others run
 * get_login_user_info against a scripted HTTP service. Failures there reach the caller as
 * exceptions, and the tests fix how far the box may have changed by then.
 */
#include "service/profile.h"

#include <gtest/gtest.h>

#include "service/browser_headers.h"
#include "service/gbk.h"
#include "service/profile_body.h"
#include "support/service_fixture.h"

namespace loomhaven {
namespace {

using testing::ScriptedHttp;
using testing::ServiceFixture;
using testing::split_url;

// Starts with old values, so that a failure test can tell an untouched field from a written one.
class RecordingBox final : public UserBox {
 public:
  void set_avatar(const std::string& url) override { avatar = url; }
  void set_name(const std::string& text) override { name = text; }
  void refresh() override { ++refreshes; }
  std::string avatar = "old-avatar";
  std::string name = "old-name";
  int refreshes = 0;
};

// "小明" in GBK.
const std::string gbk_nick = "\xD0\xA1\xC3\xF7";

TEST(Gbk, DecodesToUtf8AndRejectsWhatIsNotGbk) {
  EXPECT_EQ(gbk_to_utf8(gbk_nick), "小明");
  EXPECT_EQ(gbk_to_utf8("plain {}"), "plain {}");
  EXPECT_EQ(gbk_to_utf8(""), "");
  // Bad input gives no value at all, which callers can tell apart from the empty string that empty
  // input gives.
  EXPECT_FALSE(gbk_to_utf8("\xFF\xFF").has_value());
  EXPECT_FALSE(gbk_to_utf8("ok\xD0").has_value());  // cut in the middle of a character
}

// The ends are stripped character by character, not by a literal prefix, so the scrambled
// "(kcab_C" goes as well. A body made only of such characters ends up empty.
TEST(ProfileBody, UnwrapsSetsOfCharactersFromBothEnds) {
  const struct {
    const char* body;
    const char* json;
  } cases[] = {
      {"_Callback({\"data\":{}});\n", "{\"data\":{}}"},
      {"{\"data\":{}}", "{\"data\":{}}"},
      {"  \r\n{\"a\":1}\t ", "{\"a\":1}"},
      {"(kcab_C{\"a\":1});;)", "{\"a\":1}"},
      {"_Callback(", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(unwrap_profile_text(c.body), c.json) << c.body;
}

TEST(Profile, LooksUpTheNickAndMakesTheLoggedInUser) {
  ServiceFixture f;
  f.log_in("o0000012345", "abc");
  f.http.set_handler([](const HttpRequest&) {
    return ScriptedHttp::ok("_Callback({\"code\":0,\"data\":{\"nick\":\"" + gbk_nick + "\"}});\n",
                            "gbk");
  });
  RecordingBox box;
  get_login_user_info(f.ctx, box);

  ASSERT_EQ(f.http.count(), 1u);
  const HttpRequest r = f.http.requests()[0];
  EXPECT_EQ(r.url, "https://svc.test/proxy/domain/vip.qzone.qq.com/fcg-bin/fcg_get_vipinfo_mobile");
  // The uin loses its "o" and its leading zeros. The g_tk starts at 5381 and takes h * 33 + byte
  // over "abc": 177670, 5863208, 193485963.
  EXPECT_EQ(r.query, (QueryList{{"get_all", "1"}, {"uin", "12345"}, {"g_tk", "193485963"}}));
  EXPECT_EQ(r.headers, browser_headers(f.endpoints));
  EXPECT_EQ(r.cookies, f.session.user_cookies());
  EXPECT_EQ(r.connect_timeout, std::chrono::seconds(5));
  EXPECT_EQ(r.read_timeout, std::chrono::seconds(10));

  EXPECT_EQ(box.avatar, "https://svc.test/g?b=qq&nk=12345&s=100");
  EXPECT_EQ(box.name, "小明");
  EXPECT_EQ(box.refreshes, 1);
  const UserPtr user = f.state.login_user();
  ASSERT_TRUE(user);
  EXPECT_EQ(user->uin, "12345");
  EXPECT_EQ(user->username, "小明");
}

// The avatar is set after the JSON is parsed but before the nick is read, so the last two cases
// leave a new avatar beside the old name. The login user stays unset in every case.
TEST(Profile, FailuresGoToTheCaller) {
  const struct {
    const char* name;
    bool logged_in;
    std::string body;
    bool avatar_shown;
  } cases[] = {
      {"no login", false, "", false},
      {"not GBK", true, "{\"data\":{\"nick\":\"\xFF\xFF\"}}", false},
      {"not JSON", true, "_Callback(<html>);", false},
      {"no data", true, "{\"code\":-3000}", true},
      {"no nick", true, "{\"data\":{\"name\":\"x\"}}", true},
  };
  for (const auto& c : cases) {
    ServiceFixture f;
    if (c.logged_in) f.log_in();
    const std::string body = c.body;
    f.http.set_handler([body](const HttpRequest&) { return ScriptedHttp::ok(body, "gbk"); });
    RecordingBox box;
    EXPECT_THROW(get_login_user_info(f.ctx, box), std::exception) << c.name;
    EXPECT_EQ(f.http.count(), c.logged_in ? 1u : 0u) << c.name;
    EXPECT_EQ(box.avatar != "old-avatar", c.avatar_shown) << c.name;
    EXPECT_EQ(box.name, "old-name") << c.name;
    EXPECT_FALSE(f.state.login_user()) << c.name;
  }
}

TEST(Profile, ALoginWithoutPSkeyFailsBeforeSending) {
  ServiceFixture f;
  // These cookies count as a login but lack p_skey, so the failure has to come before any request
  // is made.
  f.session.store_user_cookies_once(CookieMap{{"uin", "o1"}, {"skey", "x"}});
  RecordingBox box;
  try {
    get_login_user_info(f.ctx, box);
    FAIL() << "no failure";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "登录信息中没有 p_skey");
  }
  EXPECT_EQ(f.http.count(), 0u);
}

TEST(Profile, AFailedRequestGoesToTheCaller) {
  ServiceFixture f;
  f.log_in();
  f.http.set_handler([](const HttpRequest&) -> HttpResponse { throw HttpError("reset"); });
  RecordingBox box;
  EXPECT_THROW(get_login_user_info(f.ctx, box), HttpError);
  EXPECT_EQ(box.avatar, "old-avatar");
}

}  // namespace
}  // namespace loomhaven
