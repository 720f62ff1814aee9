/*
 * Tests the small helpers of the model: status lines, service addresses, the cookies of a page
 * session, cancellable waits and UTF-8 decoding. The groups are independent and share no state.
 * Most compare exact results, while the wait test relies on a second thread and on long timeouts
 * that must be cut short.
 */
#include <gtest/gtest.h>

#include <thread>

#include "model/endpoints.h"
#include "model/page_session.h"
#include "model/status.h"
#include "model/timing.h"
#include "model/utf8.h"

namespace loomhaven {
namespace {

TEST(StatusLine, FormatsAndColoursByType) {
  // The trailing 123 must not show up in either line format, which both stop at whole seconds.
  const DateTime at{2024, 5, 1, 9, 30, 0, 123};
  EXPECT_EQ(format_status_line(at, "SUCCESS", "开始运行..."),
            "[2024-05-01 09:30:00] - [SUCCESS] 开始运行...");
  EXPECT_EQ(format_status_line(at, "WARN", "x"), "[2024-05-01 09:30:00] - [WARN] x");
  EXPECT_EQ(format_log_file_line(at, "x"), "[2024-05-01 09:30:00] - x");

  EXPECT_EQ(status_colour("SUCCESS"), StatusColour::green);
  EXPECT_EQ(status_colour("ERROR"), StatusColour::red);
  EXPECT_EQ(status_colour("DEBUG"), StatusColour::yellow);
  EXPECT_EQ(status_colour("INFO"), StatusColour::blue);
  // WARN has no colour of its own and gets the same blue as INFO.
  EXPECT_EQ(status_colour("WARN"), StatusColour::blue);
}

TEST(EndpointsTable, OneOriginReplacesEveryAddressKeepingPaths) {
  // The origin's trailing slash is dropped before paths are joined, so qr_login ends without one,
  // while quote keeps the slash that is its own path.
  const Endpoints e = Endpoints::all_at("http://127.0.0.1:18123/");
  EXPECT_EQ(e.qr_login, "http://127.0.0.1:18123");
  EXPECT_EQ(e.feed, "http://127.0.0.1:18123");
  EXPECT_EQ(e.quote, "http://127.0.0.1:18123/");
  EXPECT_EQ(e.placeholder_avatar, "http://127.0.0.1:18123/50");
  EXPECT_EQ(e.announcement, "http://127.0.0.1:18123/announcement.md");
  EXPECT_EQ(e.loading_animation, "http://127.0.0.1:18123/loading.gif");
  EXPECT_EQ(e.feed_host_name(), "127.0.0.1:18123");
  // The service host keeps its real name even when every address points at the local origin.
  EXPECT_EQ(e.feed_service_host, "ic2.qzone.qq.com");
  EXPECT_EQ(e.avatar_url("7"), "http://127.0.0.1:18123/g?b=qq&nk=7&s=100");
}

TEST(EndpointsTable, ProductionHostsAreTheDefaults) {
  // A build may have been given a single origin, and then the production hosts below would not
  // apply.
  if (!Endpoints::from_build().qr_login.starts_with("https://ssl.")) {
    GTEST_SKIP() << "built against one service origin";
  }
  const Endpoints& e = Endpoints::from_build();
  EXPECT_EQ(e.feed_host_name(), "user.qzone.qq.com");
  EXPECT_EQ(e.avatar_url("1"), "http://q.qlogo.cn/g?b=qq&nk=1&s=100");
  EXPECT_EQ(e.space_link("1"), "https://user.qzone.qq.com/1/");
  EXPECT_EQ(e.quote, "https://v1.hitokoto.cn/");
}

TEST(EndpointsTable, PictureAddressesResolveAgainstTheirPageAsInABrowser) {
  // The query holds a slash on purpose. The folder of the page must be taken from the path alone,
  // so pic/1.jpg lands under /feeds/ and not after x=/.
  const std::string page = "https://user.qzone.qq.com/proxy/domain/ic2/feeds/all?uin=1&x=/y";
  const struct {
    const char* address;
    const char* resolved;
  } cases[] = {
      {"//a1.qpic.cn/psc?/x/s&ek=1", "https://a1.qpic.cn/psc?/x/s&ek=1"},
      {"/pic/1.jpg", "https://user.qzone.qq.com/pic/1.jpg"},
      {"pic/1.jpg", "https://user.qzone.qq.com/proxy/domain/ic2/feeds/pic/1.jpg"},
      {"http://b.test/1.jpg", "http://b.test/1.jpg"},
      {"HTTPS://b.test/1.jpg", "HTTPS://b.test/1.jpg"},
      {"data:image/png;base64,AAAA", "data:image/png;base64,AAAA"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolve_against(c.address, page), c.resolved) << c.address;
  }
  // A page without a path still supplies its scheme, and a relative name gets the missing slash
  // after the host.
  EXPECT_EQ(resolve_against("//h/p.jpg", "http://127.0.0.1:9"), "http://h/p.jpg");
  EXPECT_EQ(resolve_against("p.jpg", "http://127.0.0.1:9"), "http://127.0.0.1:9/p.jpg");
  // With a base that cannot be parsed the address comes back unchanged.
  EXPECT_EQ(resolve_against("//h/p.jpg", "not an address"), "//h/p.jpg");
}

TEST(PageSessionStore, StoresTheCookieMapOnceAndClears) {
  PageSession session;
  EXPECT_FALSE(session.has_user_cookies());
  EXPECT_TRUE(session.store_user_cookies_once({{"uin", "o1"}}));
  // The second store is refused and changes nothing, so the first map's o1 is still there below.
  EXPECT_FALSE(session.store_user_cookies_once({{"uin", "o2"}}));
  EXPECT_EQ(session.user_cookies()->at("uin"), "o1");
  session.set_qrsig("abc");
  session.clear();
  EXPECT_FALSE(session.qrsig().has_value());
  EXPECT_FALSE(session.has_user_cookies());
}

TEST(CancellationWait, EndsAWaitEarlyFromAnotherThread) {
  Cancellation cancel;
  // The cancel may come before or during the wait. Both orders must end it with false, so a cancel
  // that arrives early may not be lost.
  std::thread canceller([&] { cancel.cancel(); });
  EXPECT_FALSE(cancel.wait_for(std::chrono::seconds(30)));
  canceller.join();
  EXPECT_TRUE(cancel.cancelled());
  // A sleep begun after cancellation returns at once instead of taking its 30 seconds.
  EXPECT_FALSE(RealSleeper{}.sleep_for(std::chrono::seconds(30), cancel));
  Cancellation fresh;
  // True means the full time passed without a cancel.
  EXPECT_TRUE(fresh.wait_for(std::chrono::milliseconds(1)));
}

TEST(Utf8Decoding, ReplacesInvalidSequences) {
  EXPECT_EQ(utf8::decode("a中"), U"a中");
  // A three-byte character cut after two bytes gives one replacement for each byte, not one for
  // the whole.
  EXPECT_EQ(utf8::decode("\xE4\xB8"), std::u32string(2, utf8::replacement));
  EXPECT_EQ(utf8::decode("\xC0\xAF"), std::u32string(2, utf8::replacement));  // overlong
  EXPECT_EQ(utf8::decode("\xED\xA0\x80").front(), utf8::replacement);         // surrogate
  // The stray FF becomes the three bytes of U+FFFD and the text around it is kept.
  EXPECT_EQ(utf8::sanitize("ok\xFFok"), "ok\xEF\xBF\xBDok");
  // A replacement character that is already valid passes through and is not replaced again.
  EXPECT_EQ(utf8::sanitize("\xEF\xBF\xBD"), "\xEF\xBF\xBD");
  EXPECT_EQ(utf8::encode(U"😀é"), "😀é");
}

}  // namespace
}  // namespace loomhaven
