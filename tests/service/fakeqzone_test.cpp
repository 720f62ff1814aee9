#include "fakeqzone/fake_qzone.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <png.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "harvest/feed_parser.h"
#include "harvest/feed_text.h"
#include "harvest/time_parser.h"
#include "service/curl_http_client.h"
#include "support/recording_sinks.h"

namespace loomhaven {
namespace {

using fakeqzone::FakeQzone;
using fakeqzone::FeedFault;
using fakeqzone::QrState;

// The service's two 31-bit tokens, written out here independently of both the client
// and the double; the cookies they are made from are ASCII, so bytes are code points.
std::string token(std::uint32_t start, std::string_view text) {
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

  FakeQzone fake;
  CurlHttpClient client;
};

fakeqzone::Options account(int items, std::uint32_t seed = 1) {
  fakeqzone::Options options;
  options.items = items;
  options.seed = seed;
  options.account_uin = "o0123456789";
  return options;
}

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) {
    ++count;
  }
  return count;
}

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

const char* const phrases[] = {"二维码未失效", "二维码认证中", "二维码已失效", "本次登录已被拒绝",
                               "登录成功"};

// Which of the poll phrases a text holds, by index into `phrases`; -1 for none.
int phrase_of(const std::string& text) {
  for (int i = 0; i < 5; ++i) {
    if (text.find(phrases[i]) != std::string::npos) return i;
  }
  return -1;
}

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
    wire.fake.set_qr(c.final_state, 3);
    const HttpResponse code = wire.get("/ptqrshow");
    const std::string qrsig = code.cookies.at("qrsig");
    std::vector<int> seen;
    for (int poll = 0; poll < 5; ++poll) {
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
  EXPECT_EQ(phrase_of(wire.get("/ptqrlogin", {{"ptqrtoken", right}}).body), -1);
  EXPECT_EQ(
      phrase_of(wire.get("/ptqrlogin", {{"ptqrtoken", right + "1"}}, {{"qrsig", qrsig}}).body), -1);
  EXPECT_EQ(
      phrase_of(
          wire.get("/ptqrlogin", {{"ptqrtoken", token(0, "other")}}, {{"qrsig", "other"}}).body),
      -1);
  EXPECT_EQ(phrase_of(wire.get("/ptqrlogin", {{"ptqrtoken", right}}, {{"qrsig", qrsig}}).body), 0);
  // Every fetch is a new code with a new cookie.
  EXPECT_NE(wire.get("/ptqrshow").cookies.at("qrsig"), qrsig);
}

TEST(FakeQzone, SuccessfulPollAndSignatureCheckGiveTheLoginCookies) {
  Wire wire;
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
  const HttpResponse wrong =
      wire.get("/check_sig", {{"pttype", "1"}, {"uin", "o0123456789"}, {"ptsigx", sigx + "x"}});
  EXPECT_TRUE(wrong.cookies.empty());

  const HttpResponse done = wire.get("/check_sig", check, poll.cookies);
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
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()), 0);
  image.format = PNG_FORMAT_GRAY;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0);
  const int side = static_cast<int>(image.width);
  ASSERT_EQ(image.height, image.width);

  constexpr int scale = 4;
  constexpr int margin = 4;
  const int modules = side / scale - 2 * margin;
  ASSERT_EQ(side % scale, 0);
  ASSERT_GE(modules, 21);
  EXPECT_EQ((modules - 17) % 4, 0) << "a QR code is 17 + 4 * version modules wide";
  const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * side + x)]; };
  // Pure black and white, constant over each module.
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      ASSERT_TRUE(at(x, y) == 0 || at(x, y) == 255);
      ASSERT_EQ(at(x, y), at(x - x % scale, y - y % scale));
    }
  }
  const auto dark = [&](int mx, int my) {
    return at((mx + margin) * scale, (my + margin) * scale) == 0;
  };
  for (int i = -margin; i < modules + margin; ++i) {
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

  const HttpResponse ok =
      wire.get(path, {{"get_all", "1"}, {"uin", "123456789"}, {"g_tk", g_tk}}, jar);
  EXPECT_EQ(ok.charset, "gbk");
  const std::string text = from_gbk(ok.body);
  ASSERT_EQ(text.rfind("_Callback(", 0), 0u) << text;
  ASSERT_EQ(text.substr(text.size() - 3), ");\n");
  const auto json = nlohmann::json::parse(text.substr(10, text.size() - 13));
  EXPECT_EQ(json.at("data").at("nick"), "小明");
  EXPECT_NE(ok.body.find("\xD0\xA1\xC3\xF7"), std::string::npos) << "小明 in GBK bytes";

  for (const QueryList& bad :
       {QueryList{{"get_all", "1"}, {"uin", "123456789"}, {"g_tk", g_tk + "0"}},
        QueryList{{"get_all", "1"}, {"uin", "o0123456789"}, {"g_tk", g_tk}},
        QueryList{{"get_all", "1"}, {"g_tk", g_tk}}}) {
    EXPECT_EQ(from_gbk(wire.get(path, bad, jar).body).find("nick"), std::string::npos);
  }

  wire.fake.set_profile_body(std::string{"{\"data\":{}}"});
  EXPECT_EQ(wire.get(path).body, "{\"data\":{}}");
}

// The feed read back through the harvest's own reduction and item parser gives exactly
// the generated account.
TEST(FakeQzone, FeedPagesParseBackIntoTheGeneratedItems) {
  Wire wire{account(250, 42)};
  const Endpoints endpoints = Endpoints::all_at(wire.fake.origin());
  const testing::FixedClock clock{DateTime{2024, 6, 1, 12, 0, 0}};
  for (const auto& [offset, expected] :
       {std::pair{0, 100}, std::pair{100, 100}, std::pair{200, 50}}) {
    const HttpResponse page = wire.feed(offset, 100);
    ASSERT_EQ(page.status, 200);
    ASSERT_EQ(page.charset, "utf-8");
    ASSERT_NE(page.body.find("img"), std::string::npos);
    SessionState state;
    parse_feed_page(process_old_html(page.body), state, clock, endpoints);
    ASSERT_EQ(state.all_messages.size(), static_cast<std::size_t>(expected));
    for (int j = 0; j < expected; ++j) {
      const FakeQzone::Item item = wire.fake.item(offset + j);
      const Message& m = *state.all_messages[static_cast<std::size_t>(j)];
      SCOPED_TRACE("item " + std::to_string(offset + j));
      ASSERT_EQ(m.user != nullptr, item.has_author);
      if (item.has_author) {
        EXPECT_EQ(m.user->uin, item.author_uin);
        EXPECT_EQ(m.user->username, item.author_name);
      }
      EXPECT_EQ(m.content, item.content);
      EXPECT_EQ(m.time, parse_time_strings(item.time_text, clock));
      std::string picture = item.picture_url;
      for (const auto& [from, to] : {std::pair{"/m&ek=1&kp=1", "/s&ek=1&kp=1"}, {"!/m/", "!/s/"}}) {
        if (const auto at = picture.find(from); at != std::string::npos) {
          picture.replace(at, std::string_view{from}.size(), to);
        }
      }
      EXPECT_EQ(m.images.value_or(""), picture);
      ASSERT_EQ(m.comment != nullptr, !item.comment_text.empty());
      if (m.comment) {
        EXPECT_EQ(m.comment->content, item.comment_text);
      }
    }
  }

  const HttpResponse beyond = wire.feed(250, 100);
  EXPECT_EQ(beyond.status, 200);
  EXPECT_EQ(beyond.body.find("img"), std::string::npos);
  EXPECT_EQ(process_old_html(beyond.body).find("f-single"), std::string::npos);
}

TEST(FakeQzone, GeneratedAccountIsFixedBySeedAndCoversEveryKindOfItem) {
  FakeQzone a{account(400, 7)};
  FakeQzone b{account(400, 7)};
  FakeQzone c{account(400, 8)};
  int differing = 0;
  int leaves = 0, forwards = 0, own = 0, others = 0, anonymous = 0, pictures = 0, comments = 0;
  for (int i = 0; i < 400; ++i) {
    const auto x = a.item(i);
    const auto y = b.item(i);
    ASSERT_EQ(x.content, y.content);
    ASSERT_EQ(x.author_uin, y.author_uin);
    ASSERT_EQ(x.time_text, y.time_text);
    ASSERT_EQ(x.comment_text, y.comment_text);
    if (c.item(i).content != x.content || c.item(i).author_uin != x.author_uin) ++differing;
    if (x.content.find("留言") != std::string::npos) {
      ++leaves;
    } else if (x.content.find("转发") != std::string::npos) {
      ++forwards;
    } else if (x.content.find("小明 ：") != std::string::npos) {
      ++own;
    } else {
      ++others;
    }
    anonymous += x.has_author ? 0 : 1;
    pictures += x.picture_url.empty() ? 0 : 1;
    comments += x.comment_text.empty() ? 0 : 1;
  }
  EXPECT_GT(differing, 300);
  for (const int kind : {leaves, forwards, own, others, anonymous, pictures, comments}) {
    EXPECT_GT(kind, 5);
  }
  // Newest first: every item is older than the one before it, so time texts never repeat.
  EXPECT_NE(a.item(0).time_text, a.item(1).time_text);
}

TEST(FakeQzone, LargeAccountAnswersItsLastPagesDirectly) {
  Wire wire{account(100000)};
  const HttpResponse last = wire.feed(99950, 50);
  EXPECT_EQ(occurrences(last.body, "f-single f-s-s"), 50u);
  EXPECT_EQ(occurrences(wire.feed(99990, 100).body, "f-single f-s-s"), 10u);
  const HttpResponse beyond = wire.feed(100000, 10);
  EXPECT_EQ(beyond.body.find("img"), std::string::npos);
  EXPECT_EQ(wire.feed(5000000, 10).body, beyond.body);
}

TEST(FakeQzone, FeedRefusesRequestsWithoutTheAccountsTokens) {
  Wire wire{account(30)};
  const auto login = wire.fake.login_cookies();
  const CookieMap jar(login.begin(), login.end());
  CookieMap no_p_skey = jar;
  no_p_skey.erase("p_skey");
  CookieMap other_uin = jar;
  other_uin["uin"] = "o0999";
  const std::vector<HttpResponse> refused = {
      wire.feed(0, 10, jar, std::nullopt, 1),
      wire.feed(0, 10, jar, std::nullopt, 3),
      wire.feed(0, 10, jar, std::string{"1"}),
      wire.feed(0, 10, no_p_skey),
      wire.feed(0, 10, other_uin),
      wire.feed(0, 10, jar, std::nullopt, 2, "o0123456789"),
  };
  for (const HttpResponse& r : refused) {
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.charset, "utf-8");
    EXPECT_EQ(r.body.find("img"), std::string::npos);
  }
  EXPECT_NE(wire.feed(0, 10, jar).body.find("img"), std::string::npos);
}

TEST(FakeQzone, FeedFaultsAffectTheGivenNumberOfAnswers) {
  Wire wire{account(30)};
  struct Case {
    FeedFault fault;
    long status;
    std::string charset;
    bool has_items;
  };
  const std::vector<Case> cases = {
      {FeedFault::status_500, 500, "utf-8", false},
      {FeedFault::status_404, 404, "utf-8", false},
      {FeedFault::charset_gbk, 200, "gbk", true},
      {FeedFault::charset_utf8_without_hyphen, 200, "utf8", true},
      {FeedFault::no_charset, 200, "", true},
      {FeedFault::empty_text, 200, "utf-8", false},
  };
  for (const Case& c : cases) {
    wire.fake.set_feed_fault(c.fault, 4);
    for (int attempt = 0; attempt < 4; ++attempt) {
      const HttpResponse r = wire.feed(0, 10);
      EXPECT_EQ(r.status, c.status);
      EXPECT_EQ(r.charset, c.charset);
      EXPECT_EQ(r.body.find("img") != std::string::npos, c.has_items);
    }
    const HttpResponse fifth = wire.feed(0, 10);
    EXPECT_EQ(fifth.status, 200);
    EXPECT_EQ(fifth.charset, "utf-8");
    EXPECT_NE(fifth.body.find("img"), std::string::npos);
  }

  for (const FeedFault broken : {FeedFault::reset, FeedFault::cut_short}) {
    wire.fake.set_feed_fault(broken);
    EXPECT_THROW(wire.feed(0, 10), HttpError);
    EXPECT_THROW(wire.feed(0, 10), HttpError) << "a negative count affects every answer";
  }
  wire.fake.set_feed_fault(FeedFault::none);
  EXPECT_EQ(wire.feed(0, 10).status, 200);
}

TEST(FakeQzone, RecordsEachRequestAsItCameOverTheWire) {
  Wire wire;
  HttpRequest request;
  request.url = wire.fake.origin() + "/announcement.md?fixed=1";
  request.query = {{"a", "x y"}, {"a", ""}};
  request.headers = {{"accept", "text/plain"}, {"authority", "user.example"}};
  request.cookies = {{"p_skey", "k*1"}, {"uin", "o01"}};
  wire.client.get(request);
  wire.get("/50");

  const auto seen = wire.fake.requests_to("/announcement.md");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].query, "fixed=1&a=x%20y&a=");
  std::vector<std::string> names;
  for (const auto& header : seen[0].headers) names.push_back(header.first);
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
  const auto path_of = [&](const std::string& address) {
    return address.substr(wire.fake.origin().size());
  };
  const HttpResponse quote = wire.get(path_of(e.quote));
  const auto json = nlohmann::json::parse(quote.body);
  EXPECT_TRUE(json.at("hitokoto").is_string());
  EXPECT_TRUE(json.at("from").is_string());
  wire.fake.set_quote(503, "busy");
  EXPECT_EQ(wire.get(path_of(e.quote)).status, 503);

  EXPECT_NE(wire.get(path_of(e.announcement)).body.find("](" + wire.fake.origin()),
            std::string::npos);
  const std::string png_signature = "\x89PNG\r\n\x1a\n";
  const std::string picture = wire.fake.item(0).picture_url;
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
