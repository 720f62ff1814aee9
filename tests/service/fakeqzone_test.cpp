/*
 * Checks the parts of the service double around the feed: QR login, profile, login expiry, request
 * recording and the outside resources. The login tests follow the client's path: /ptqrshow gives a
 * qrsig cookie, /ptqrlogin is polled with that cookie and a token made from it, and a successful
 * poll gives a ptsigx that /check_sig exchanges for the login cookies. Profile and feed requests
 * then need those cookies and a g_tk made from p_skey. The tokens come from the helper in
 * fake_wire.h, so the double's arithmetic is checked against a separate one. The expiry test also
 * runs the client's own readers on the answers.
 */
#include "fakeqzone/fake_qzone.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <png.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "fake_wire.h"
#include "model/endpoints.h"
#include "service/feed_answer.h"
#include "service/kept_login_check.h"
#include "service/profile_body.h"

namespace loomhaven {
namespace {

using fakeqzone::FakeQzone;
using fakeqzone::QrState;
using fakewire::account;
using fakewire::token;
using fakewire::Wire;

// Converts a whole GBK text to UTF-8 with iconv, which moves the pointers forward and lowers the
// remaining counts as it goes. The output has room for twice the input plus 8 bytes, since a
// two-byte character usually becomes three bytes. For the four bytes of "小明" that is 16 bytes, of
// which 6 are written and 10 are left, so the result is cut to 6. A failed conversion marks the
// test as failed but still returns the part converted so far.
std::string from_gbk(const std::string& bytes) {
  const iconv_t handle = ::iconv_open("UTF-8", "GBK");
  std::string in = bytes;
  std::string out(bytes.size() * 2 + 8, '\0');
  char* in_ptr = in.data();
  char* out_ptr = out.data();
  std::size_t in_left = in.size();
  std::size_t out_left = out.size();
  const auto converted = ::iconv(handle, &in_ptr, &in_left, &out_ptr, &out_left);
  ::iconv_close(handle);
  EXPECT_NE(converted, static_cast<std::size_t>(-1)) << "not valid GBK";
  out.resize(out.size() - out_left);
  return out;
}

// The tests refer to these by index, so the order matters: 0 waiting, 1 scanned, 2 expired, 3
// refused, 4 success. The loop bound in phrase_of must follow the length of this list.
const char* const phrases[] = {"二维码未失效", "二维码认证中", "二维码已失效", "本次登录已被拒绝",
                               "登录成功"};

// Which of the poll phrases a text holds, by index into `phrases`; -1 for none.
int phrase_of(const std::string& text) {
  for (int i = 0; i < 5; ++i) {
    if (text.find(phrases[i]) != std::string::npos) return i;
  }
  return -1;
}

// Returns the text between "ptsigx=", which is 7 characters long, and the next '&'. Without a '&'
// the count becomes very large and substr stops at the end of the text; without the key the result
// is empty.
std::string ptsigx_in(const std::string& text) {
  const auto start = text.find("ptsigx=");
  if (start == std::string::npos) return {};
  const auto end = text.find('&', start);
  return text.substr(start + 7, end - start - 7);
}

TEST(FakeQzone, QrPollsWaitThenScanThenReachTheFinalState) {
  struct Case {
    QrState final_state;
    int final_phrase;
  };
  for (const Case c :
       {Case{QrState::success, 4}, Case{QrState::expired, 2}, Case{QrState::refused, 3}}) {
    Wire wire;
    // Three polls come before the final state: two that wait and one that reports the scan. The
    // final state then repeats on further polls.
    wire.fake.set_qr(c.final_state, 3);
    const HttpResponse code = wire.get("/ptqrshow");
    // at() throws when the cookie is missing, which fails the test here and not at a later, less
    // telling line.
    const std::string qrsig = code.cookies.at("qrsig");
    std::vector<int> seen;
    for (int poll = 0; poll < 5; ++poll) {
      // This token starts from 0, unlike g_tk, which starts from 5381.
      seen.push_back(phrase_of(
          wire.get("/ptqrlogin", {{"u1", "x"}, {"ptqrtoken", token(0, qrsig)}}, {{"qrsig", qrsig}})
              .body));
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, c.final_phrase, c.final_phrase}));
  }
}

TEST(FakeQzone, QrPollNeedsTheCodesCookieAndItsToken) {
  Wire wire;
  const std::string qrsig = wire.get("/ptqrshow").cookies.at("qrsig");
  const std::string right = token(0, qrsig);
  // Three ways to be turned away: no cookie, a token with an extra digit, and a token that fits
  // its cookie although the double never issued that cookie.
  EXPECT_EQ(phrase_of(wire.get("/ptqrlogin", {{"ptqrtoken", right}}).body), -1);
  EXPECT_EQ(
      phrase_of(wire.get("/ptqrlogin", {{"ptqrtoken", right + "1"}}, {{"qrsig", qrsig}}).body), -1);
  EXPECT_EQ(
      phrase_of(
          wire.get("/ptqrlogin", {{"ptqrtoken", token(0, "other")}}, {{"qrsig", "other"}}).body),
      -1);
  // The right pair still finds the code waiting after the refused polls.
  EXPECT_EQ(phrase_of(wire.get("/ptqrlogin", {{"ptqrtoken", right}}, {{"qrsig", qrsig}}).body), 0);
  // Every fetch is a new code with a new cookie.
  EXPECT_NE(wire.get("/ptqrshow").cookies.at("qrsig"), qrsig);
}

TEST(FakeQzone, SuccessfulPollAndSignatureCheckGiveTheLoginCookies) {
  Wire wire;
  // No polls before the final state, so the first one already reports success.
  wire.fake.set_qr(QrState::success, 0);
  const std::string qrsig = wire.get("/ptqrshow").cookies.at("qrsig");
  const HttpResponse poll =
      wire.get("/ptqrlogin", {{"ptqrtoken", token(0, qrsig)}}, {{"qrsig", qrsig}});
  ASSERT_EQ(phrase_of(poll.body), 4);
  EXPECT_EQ(poll.cookies.at("uin"), "o0123456789");
  EXPECT_NE(poll.body.find("'登录成功！', '小明')"), std::string::npos) << poll.body;
  const std::string sigx = ptsigx_in(poll.body);
  ASSERT_FALSE(sigx.empty());

  const QueryList check = {{"pttype", "1"}, {"uin", "o0123456789"}, {"ptsigx", sigx}};
  // A wrong signature earns no cookies. The right one is used after it, so this also shows that a
  // failed attempt does not spoil the signature.
  const HttpResponse wrong =
      wire.get("/check_sig", {{"pttype", "1"}, {"uin", "o0123456789"}, {"ptsigx", sigx + "x"}});
  EXPECT_TRUE(wrong.cookies.empty());

  // The cookies of the poll are sent along, and superuin among them is looked for in the recorded
  // request below.
  const HttpResponse done = wire.get("/check_sig", check, poll.cookies);
  // Wire::get does not follow redirects by default, so the cookies are read from the 302 itself
  // and the page it leads to is never requested.
  EXPECT_EQ(done.status, 302);
  EXPECT_EQ(done.cookies.at("uin"), "o0123456789");
  const auto login = wire.fake.login_cookies();
  EXPECT_EQ(done.cookies, CookieMap(login.begin(), login.end()));
  EXPECT_TRUE(wire.fake.requests_to("/qzone/v5/loginsucc.html").empty());
  EXPECT_EQ(wire.fake.requests_to("/check_sig").back().cookies.at("superuin"), "o0123456789");
}

TEST(FakeQzone, LoginAnswersCanLeaveOutWhatTheClientNeeds) {
  Wire wire;
  wire.fake.set_qr(QrState::success, 0);
  // Each switch removes one thing the client relies on, while the rest of the answer stays: the
  // poll still says success, and the signature check still redirects and sets uin.
  wire.fake.set_poll_sets_uin(false);
  wire.fake.set_poll_has_ptsigx(false);
  wire.fake.set_check_sig_sets_p_skey(false);
  const std::string qrsig = wire.get("/ptqrshow").cookies.at("qrsig");
  const HttpResponse poll =
      wire.get("/ptqrlogin", {{"ptqrtoken", token(0, qrsig)}}, {{"qrsig", qrsig}});
  EXPECT_EQ(phrase_of(poll.body), 4);
  EXPECT_EQ(poll.cookies.count("uin"), 0u);
  EXPECT_EQ(poll.body.find("ptsigx="), std::string::npos);

  // The signature is still issued, only left out of the text.
  wire.fake.set_poll_has_ptsigx(true);
  // The same code is polled a second time, now with the signature in the text.
  const std::string sigx =
      ptsigx_in(wire.get("/ptqrlogin", {{"ptqrtoken", token(0, qrsig)}}, {{"qrsig", qrsig}}).body);
  const HttpResponse done =
      wire.get("/check_sig", {{"uin", "o0123456789"}, {"ptsigx", sigx}}, poll.cookies);
  EXPECT_EQ(done.status, 302);
  EXPECT_EQ(done.cookies.count("p_skey"), 0u);
  EXPECT_EQ(done.cookies.count("uin"), 1u);
}

TEST(FakeQzone, QrPictureIsACleanCodeWithAQuietZone) {
  Wire wire;
  const std::string bytes = wire.get("/ptqrshow").body;
  png_image image{};
  // libpng's simplified reader requires the version to be set before the read begins.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()), 0);
  // Set between the two read calls, so that libpng converts to one grey byte per pixel.
  // PNG_IMAGE_SIZE depends on the format and must come after it.
  image.format = PNG_FORMAT_GRAY;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0);
  const int side = static_cast<int>(image.width);
  ASSERT_EQ(image.height, image.width);

  constexpr int scale = 4;
  constexpr int margin = 4;
  // The margin lies on both sides: a picture 116 pixels wide has 29 modules across, less 8 for the
  // margins, which leaves a 21-module code.
  const int modules = side / scale - 2 * margin;
  ASSERT_EQ(side % scale, 0);
  ASSERT_GE(modules, 21);
  EXPECT_EQ((modules - 17) % 4, 0) << "a QR code is 17 + 4 * version modules wide";
  // Rows are tightly packed, because the row stride was passed as 0, so pixel (x, y) is at y *
  // side + x.
  const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * side + x)]; };
  // Pure black and white, constant over each module.
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      ASSERT_TRUE(at(x, y) == 0 || at(x, y) == 255);
      // Compares each pixel with the top left pixel of its module: x = 7 is checked against x = 4.
      // After this, one pixel is enough to judge a module.
      ASSERT_EQ(at(x, y), at(x - x % scale, y - y % scale));
    }
  }
  // Takes module coordinates counted from the first module of the code, so values from -4 to -1
  // lie in the margin.
  const auto dark = [&](int mx, int my) {
    return at((mx + margin) * scale, (my + margin) * scale) == 0;
  };
  for (int i = -margin; i < modules + margin; ++i) {
    // The outermost and innermost lines of the margin on each side must be light along their full
    // length, corners included.
    for (const int edge : {-margin, -1, modules, modules + margin - 1}) {
      EXPECT_FALSE(dark(i, edge));
      EXPECT_FALSE(dark(edge, i));
    }
  }
  // The three finder patterns: a dark ring, a light ring, a dark 3 x 3 centre.
  for (const auto& [ox, oy] :
       {std::pair{0, 0}, std::pair{modules - 7, 0}, std::pair{0, modules - 7}}) {
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 7; ++x) {
        // In the 7 x 7 square the ring is the outer border and the centre covers 2 to 4; the
        // modules between them must be light.
        const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
        const bool centre = x >= 2 && x <= 4 && y >= 2 && y <= 4;
        EXPECT_EQ(dark(ox + x, oy + y), ring || centre) << ox << "," << oy << " " << x << "," << y;
      }
    }
  }
}

TEST(FakeQzone, ProfileAnswersGbkTextForTheLoggedInAccountOnly) {
  Wire wire;
  const auto cookies = wire.fake.login_cookies();
  const CookieMap jar(cookies.begin(), cookies.end());
  const std::string g_tk = token(5381, jar.at("p_skey"));
  const std::string path = wire.fake.profile_path();
  EXPECT_EQ(path, "/proxy/domain/vip.qzone.qq.com/fcg-bin/fcg_get_vipinfo_mobile");

  // The uin parameter is the bare number, while the cookie carries it with the "o0" prefix.
  const HttpResponse ok =
      wire.get(path, {{"get_all", "1"}, {"uin", "123456789"}, {"g_tk", g_tk}}, jar);
  EXPECT_EQ(ok.charset, "gbk");
  const std::string text = from_gbk(ok.body);
  ASSERT_EQ(text.rfind("_Callback(", 0), 0u) << text;
  ASSERT_EQ(text.substr(text.size() - 3), ");\n");
  // Strips the 10 characters of "_Callback(" and the 3 of ");\n", hence 13 in the length. Both
  // ends were checked above with fatal assertions.
  const auto json = nlohmann::json::parse(text.substr(10, text.size() - 13));
  EXPECT_EQ(json.at("data").at("nick"), "小明");
  // Looks at the body before conversion, so the client must pass the bytes on without recoding
  // them.
  EXPECT_NE(ok.body.find("\xD0\xA1\xC3\xF7"), std::string::npos) << "小明 in GBK bytes";

  // In turn: a wrong g_tk, the uin with its cookie prefix, and no uin at all. The cookies are good
  // in each case.
  for (const QueryList& bad :
       {QueryList{{"get_all", "1"}, {"uin", "123456789"}, {"g_tk", g_tk + "0"}},
        QueryList{{"get_all", "1"}, {"uin", "o0123456789"}, {"g_tk", g_tk}},
        QueryList{{"get_all", "1"}, {"g_tk", g_tk}}}) {
    EXPECT_EQ(from_gbk(wire.get(path, bad, jar).body).find("nick"), std::string::npos);
  }

  // A body set by hand is returned even to a request without parameters or cookies.
  wire.fake.set_profile_body(std::string{"{\"data\":{}}"});
  EXPECT_EQ(wire.get(path).body, "{\"data\":{}}");
}

// A login that expires, from the start or after some feed requests: the profile and the
// feed answer as to a logged-out caller (status 200, a code, no nick, no items), which the
// client's own readers take for an expired login; a new login is served again.
TEST(FakeQzone, ALoginExpiresFromTheStartOrAfterSomeFeedRequests) {
  // 0 means logged out from the first request. With 2, feed requests 1 and 2 are served while 3
  // and 4 are not.
  for (const int after : {0, 2}) {
    SCOPED_TRACE("logged out after " + std::to_string(after));
    fakeqzone::Options options = account(150);
    options.logged_out_after = after;
    Wire wire{options};
    const Endpoints endpoints = Endpoints::all_at(wire.fake.origin());
    const auto cookies = wire.fake.login_cookies();
    const CookieMap jar(cookies.begin(), cookies.end());

    // Profile requests do not count towards the expiry.
    for (int i = 0; i < 3; ++i) {
      // Three checks are more than the two feed requests allowed, so the login would have expired
      // here if profile requests counted.
      EXPECT_EQ(check_kept_login(wire.client, endpoints, jar).state,
                after == 0 ? KeptLoginState::expired : KeptLoginState::valid);
    }
    for (int request = 1; request <= 4; ++request) {
      SCOPED_TRACE("feed request " + std::to_string(request));
      const bool served = request <= after;
      const HttpResponse page = wire.feed(100, 100);
      EXPECT_EQ(page.status, 200);
      EXPECT_EQ(page.charset, "utf-8");
      EXPECT_EQ(page.body.find("img") != std::string::npos, served);
      EXPECT_EQ(feed_answer_code(page.body), served ? 0 : logged_out_code);
    }
    // By now the login has expired in both rounds, and the profile must agree with the feed even
    // though the cookies and token are correct.
    const HttpResponse profile = wire.get(
        wire.fake.profile_path(),
        {{"get_all", "1"}, {"uin", "123456789"}, {"g_tk", token(5381, jar.at("p_skey"))}}, jar);
    EXPECT_EQ(from_gbk(profile.body).find("nick"), std::string::npos);
    EXPECT_EQ(read_profile_answer(profile.body).code, logged_out_code);
    const KeptLoginCheck expired = check_kept_login(wire.client, endpoints, jar);
    EXPECT_EQ(expired.state, KeptLoginState::expired);

    // The same cookies again, as the double's login after a new scan gives them.
    wire.fake.set_logged_out_after(std::nullopt);
    // The jar is unchanged: expiry is a state of the double and not of the cookies, so lifting it
    // makes the same cookies valid again.
    const KeptLoginCheck valid = check_kept_login(wire.client, endpoints, jar);
    EXPECT_EQ(valid.state, KeptLoginState::valid);
    EXPECT_EQ(valid.nick, "小明");
    EXPECT_NE(wire.feed(100, 100).body.find("img"), std::string::npos);
    // Set again, it counts from then on.
    wire.fake.set_logged_out_after(1);
    EXPECT_NE(wire.feed(0, 100).body.find("img"), std::string::npos);
    // One request was allowed from the moment of setting; it was used on the line above, and the
    // earlier requests did not count.
    EXPECT_TRUE(is_logged_out_answer(wire.feed(0, 100).body));
  }
}

TEST(FakeQzone, RecordsEachRequestAsItCameOverTheWire) {
  Wire wire;
  HttpRequest request;
  // A query already in the address stays in front of the request's own parameters. The recorded
  // text keeps the repeated name, the empty value and the space as %20.
  request.url = wire.fake.origin() + "/announcement.md?fixed=1";
  request.query = {{"a", "x y"}, {"a", ""}};
  request.headers = {{"accept", "text/plain"}, {"authority", "user.example"}};
  request.cookies = {{"p_skey", "k*1"}, {"uin", "o01"}};
  wire.client.get(request);
  // A second path, so that requests_to has something to filter out and the full record holds two
  // entries.
  wire.get("/50");

  const auto seen = wire.fake.requests_to("/announcement.md");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].query, "fixed=1&a=x%20y&a=");
  std::vector<std::string> names;
  for (const auto& header : seen[0].headers) names.push_back(header.first);
  // An exact list, so both the order and the absence of further headers, such as a default user
  // agent, are checked.
  EXPECT_EQ(names, (std::vector<std::string>{"host", "cookie", "accept", "authority"}));
  EXPECT_EQ(seen[0].cookies,
            (std::map<std::string, std::string>{{"p_skey", "k*1"}, {"uin", "o01"}}));
  EXPECT_EQ(wire.fake.requests().size(), 2u);
  wire.fake.clear_requests();
  EXPECT_TRUE(wire.fake.requests().empty());
}

TEST(FakeQzone, ServesTheOutsideResourcesAtTheirBuildPaths) {
  Wire wire{account(10)};
  const Endpoints e = Endpoints::all_at(wire.fake.origin());
  // Wire::get puts the origin in front of its argument, so it has to be taken off the full
  // addresses first.
  const auto path_of = [&](const std::string& address) {
    return address.substr(wire.fake.origin().size());
  };
  const HttpResponse quote = wire.get(path_of(e.quote));
  const auto json = nlohmann::json::parse(quote.body);
  EXPECT_TRUE(json.at("hitokoto").is_string());
  EXPECT_TRUE(json.at("from").is_string());
  wire.fake.set_quote(503, "busy");
  EXPECT_EQ(wire.get(path_of(e.quote)).status, 503);

  // The announcement must hold a Markdown link that points back at the double itself.
  EXPECT_NE(wire.get(path_of(e.announcement)).body.find("](" + wire.fake.origin()),
            std::string::npos);
  const std::string png_signature = "\x89PNG\r\n\x1a\n";
  const std::string picture = wire.fake.item(0).picture_url;
  // Besides the fixed pictures this asks for two item pictures in the "/s" form, one with the size
  // after '?' and one after '!'.
  for (const std::string& path :
       {path_of(e.logo), path_of(e.placeholder_avatar), path_of(e.avatar_url("123456789")),
        std::string{"/pic/3.jpg?x/s&ek=1&kp=1"}, std::string{"/pic/8.jpg!/s/?w=800"}}) {
    const HttpResponse r = wire.get(path);
    EXPECT_EQ(r.status, 200) << path;
    EXPECT_EQ(r.body.substr(0, 8), png_signature) << path;
  }
  EXPECT_EQ(wire.get(path_of(e.loading_animation)).body.substr(0, 6), "GIF89a");
  EXPECT_EQ(wire.get("/no/such/thing").status, 404);
}

}  // namespace
}  // namespace loomhaven
