// What the notifications and the launcher send, as the private bus's monitor sees it.
#include <gtest/gtest.h>

#include <chrono>

#include "desktop/desktop_notifier.h"
#include "desktop/launcher_progress.h"
#include "private_desktop.h"

namespace loomhaven::desktop {
namespace {

TEST(DesktopNotifier, SendsTheTextWithTheApplicationsNameIconAndEntry) {
  // The monitor has to exist before the call goes out, and stop_and_read() comes after the last
  // send, because it ends the listening.
  testing::BusMonitor monitor;
  FreedesktopNotifier notifier;
  // No notification server on the private bus: the call is sent and refused, nothing fails.
  EXPECT_FALSE(notifier.notify("备份完成：新增 3 条，共 30 条"));
  const std::string seen = monitor.stop_and_read();
  EXPECT_NE(seen.find("member=Notify"), std::string::npos) << seen;
  // The quotes belong to the pattern, so the text must be the whole argument and not a part of a
  // longer one.
  EXPECT_NE(seen.find("string \"备份完成：新增 3 条，共 30 条\""), std::string::npos) << seen;
  EXPECT_NE(seen.find("string \"Loomhaven\""), std::string::npos) << seen;
  EXPECT_NE(seen.find("string \"net.pellwick.loomhaven\""), std::string::npos) << seen;
  EXPECT_NE(seen.find("string \"desktop-entry\""), std::string::npos) << seen;
}

// A folder's name or an error text never becomes markup on a server that reads it.
TEST(DesktopNotifier, TheBodyGoesOutEscaped) {
  testing::BusMonitor monitor;
  FreedesktopNotifier notifier;
  notifier.notify(R"(已导出到 /home/a/<b>B</b> & <a href="https:x">L</a> <img src="file:x">)");
  const std::string seen = monitor.stop_and_read();
  // Also fixes that each character is escaped once: were & replaced after <, "&lt;" would turn
  // into "&amp;lt;" and not be found. Both patterns stop before an attribute's value, which leaves
  // open how quotation marks are sent.
  EXPECT_NE(seen.find("已导出到 /home/a/&lt;b&gt;B&lt;/b&gt; &amp; &lt;a href="), std::string::npos)
      << seen;
  EXPECT_NE(seen.find("&gt;L&lt;/a&gt; &lt;img src="), std::string::npos) << seen;
  EXPECT_EQ(seen.find("<b>"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("<img"), std::string::npos) << seen;
}

TEST(DesktopNotifier, WithoutASessionBusNothingFailsOrWaits) {
  // Copied into a string, since the pointer from getenv may not outlive the setenv below.
  const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/loomhaven-test-bus", 1);
  const auto began = std::chrono::steady_clock::now();
  FreedesktopNotifier notifier;
  EXPECT_FALSE(notifier.notify("备份失败：x"));
  UnityLauncherProgress launcher;
  launcher.show(0.5);
  launcher.hide();
  // Put back before the last check, because later tests in this process need the private bus. The
  // check above is an EXPECT, which does not leave the test early.
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  // The two seconds cover the notifier and the launcher together.
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2));
}

TEST(LauncherProgress, ShowsTheFractionOnTheApplicationsLauncherAndHidesIt) {
  testing::BusMonitor monitor;
  UnityLauncherProgress launcher;
  launcher.show(0.25);
  launcher.show(1.5);  // never beyond the whole
  launcher.hide();
  const std::string seen = monitor.stop_and_read();
  EXPECT_NE(seen.find("member=Update"), std::string::npos) << seen;
  EXPECT_NE(seen.find("string \"application://net.pellwick.loomhaven.desktop\""), std::string::npos)
      << seen;
  const auto at = [&seen](const std::string& text, std::size_t from = 0) {
    return seen.find(text, from);
  };
  const std::size_t quarter = at("double 0.25");
  // Each search starts where the one before matched, which checks the order 0.25, 1, hidden.
  // "double 1" would match "double 1.5" as well, so the last check is what shows that 1.5 was sent
  // as 1.
  const std::size_t whole = at("double 1", quarter);
  const std::size_t hidden = at("boolean false", whole);
  EXPECT_NE(quarter, std::string::npos) << seen;
  EXPECT_NE(whole, std::string::npos) << seen;
  EXPECT_NE(hidden, std::string::npos) << seen;
  EXPECT_EQ(at("double 1.5"), std::string::npos) << seen;
}

}  // namespace
}  // namespace loomhaven::desktop
