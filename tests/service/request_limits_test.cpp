#include "service/request_limits.h"

#include <gtest/gtest.h>

#include <functional>

#include "service/feed_request.h"
#include "service/profile.h"
#include "service/qr_login.h"
#include "service/qr_state_holder.h"
#include "support/service_fixture.h"

namespace loomhaven {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing::limits_of;
using testing::ScriptedHttp;
using testing::ServiceFixture;
using testing::split_url;

// Listed by hand, so a new kind has to be added here or its limits go unchecked.
constexpr RequestKind every_kind[] = {RequestKind::qr_picture,      RequestKind::qr_poll,
                                      RequestKind::signature_check, RequestKind::profile,
                                      RequestKind::feed_page,       RequestKind::quote,
                                      RequestKind::announcement,    RequestKind::picture};

TEST(RequestLimits, EveryKindIsBoundedInTimeAndInSize) {
  for (const RequestKind kind : every_kind) {
    SCOPED_TRACE(static_cast<int>(kind));
    const RequestLimits limits = default_limits(kind);
    EXPECT_GT(limits.connect.count(), 0);
    EXPECT_GT(limits.stall.count(), 0);
    EXPECT_GT(limits.max_body_bytes, 0u);
    // A total below one wait for data would make that wait meaningless.
    EXPECT_GE(limits.total, limits.stall);
    EXPECT_GE(limits.total, limits.connect);
    // A table nobody has changed must agree with default_limits, as a login starts from it.
    EXPECT_EQ(RequestLimitTable{}[kind], limits);
  }
}

// The other tests compare against default_limits itself and would follow a change to it; the
// literal numbers here do not.
TEST(RequestLimits, TheServicesOwnTimeLimitsStand) {
  // The feed: 5 s to connect, 10 s for each wait for data; the announcement: 3 s each.
  EXPECT_EQ(default_limits(RequestKind::feed_page).connect, seconds(5));
  EXPECT_EQ(default_limits(RequestKind::feed_page).stall, seconds(10));
  EXPECT_EQ(default_limits(RequestKind::announcement).connect, seconds(3));
  EXPECT_EQ(default_limits(RequestKind::announcement).stall, seconds(3));
}

// The profile call needs a box to write to, but only its request matters here.
class NameBox final : public UserBox {
 public:
  void set_avatar(const std::string&) override {}
  void set_name(const std::string&) override {}
  void refresh() override {}
};

// Answers each endpoint of a login as the service would, so that every request is made.
HttpResponse service_answer(const HttpRequest& r) {
  const std::string path = split_url(r.url).path;
  HttpResponse answer = ScriptedHttp::ok("ok");
  if (path == "/ptqrshow") answer.cookies = {{"qrsig", "abc"}};
  // Reports success at once, with the uin cookie and ptsigx that completion needs, so a single
  // update_qr_code_status makes both the poll and the signature check.
  if (path == "/ptqrlogin") {
    answer.body =
        "ptuiCB('0','0','https://svc.test/check_sig?uin=o0000012345&ptsigx=SIG&s_url=x','0',"
        "'登录成功！', 'nick')";
    answer.cookies = {{"uin", "o0000012345"}};
  }
  if (path == "/check_sig") answer.cookies = {{"uin", "o0000012345"}, {"p_skey", "abc"}};
  // Matched by its end, because the profile address has a proxy prefix before this name.
  if (path.ends_with("fcg_get_vipinfo_mobile")) answer.body = R"({"data":{"nick":"n"}})";
  return answer;
}

TEST(RequestLimits, EachServiceRequestCarriesItsKindsLimitsFromTheLoginsTable) {
  struct Case {
    RequestKind kind;
    std::string path_end;
    std::function<void(ServiceFixture&)> run;
  };
  const std::vector<Case> cases = {
      {RequestKind::qr_picture, "/ptqrshow", [](ServiceFixture& f) { fetch_qr_code(f.ctx); }},
      {RequestKind::qr_poll, "/ptqrlogin",
       [](ServiceFixture& f) {
         f.session.set_qrsig("abc");
         QrStateHolder view;
         update_qr_code_status(f.ctx, view);
       }},
      {RequestKind::signature_check, "/check_sig",
       [](ServiceFixture& f) {
         f.session.set_qrsig("abc");
         QrStateHolder view;
         EXPECT_TRUE(update_qr_code_status(f.ctx, view).login_completed);
       }},
      {RequestKind::profile, "fcg_get_vipinfo_mobile",
       [](ServiceFixture& f) {
         f.log_in();
         NameBox box;
         get_login_user_info(f.ctx, box);
       }},
      {RequestKind::feed_page, "feeds2_html_pav_all",
       [](ServiceFixture& f) {
         f.log_in();
         EXPECT_TRUE(get_message_unsafe(f.ctx, 0, 100).has_value());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path_end);
    ServiceFixture f;
    f.http.set_handler(service_answer);
    // A table of its own for this login: limits no kind has by default.
    const RequestLimits own{milliseconds(101), milliseconds(202), milliseconds(303), 404};
    f.ctx.limits.set(c.kind, own);
    c.run(f);
    int found = 0;
    for (const HttpRequest& r : f.http.requests()) {
      if (!split_url(r.url).path.ends_with(c.path_end)) continue;
      ++found;
      EXPECT_EQ(limits_of(r), own);
      EXPECT_EQ(r.cancel, &f.cancel);
    }
    EXPECT_EQ(found, 1);
  }
}

}  // namespace
}  // namespace loomhaven
