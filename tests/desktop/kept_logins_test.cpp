// Kept logins against a real Secret Service (gnome-keyring) on the private bus, and the
// answers without one.
#include <gtest/gtest.h>

#include "desktop/kept_login_marker.h"
#include "desktop/secret_service_logins.h"
#include "private_desktop.h"
#include "support/temp_files.h"

namespace loomhaven::desktop {
namespace {

// The tests store these under "12345" and "67890", the uin without its "o" and zeros. Only the
// first has a p_skey, so the two maps differ in their keys as well as their values.
const CookieMap login_a{{"uin", "o0012345"}, {"skey", "@secret-a"}, {"p_skey", "pk-a"}};
const CookieMap login_b{{"uin", "o0067890"}, {"skey", "@secret-b"}};

TEST(KeptLogins, KeptPerAccountReplacedAndForgotten) {
  const testing::KeyringDaemon keyring;
  // Checked first, so that a daemon that did not start is not mistaken for a fault in storing.
  ASSERT_TRUE(keyring.ready());
  SecretServiceLogins logins;
  EXPECT_TRUE(logins.state().available);
  EXPECT_EQ(logins.load("12345"), std::nullopt);

  ASSERT_TRUE(logins.store("12345", login_a));
  ASSERT_TRUE(logins.store("67890", login_b));
  EXPECT_EQ(logins.load("12345"), login_a);
  EXPECT_EQ(logins.load("67890"), login_b);

  CookieMap renewed = login_a;
  // One cookie changes and the account stays the same: the second store has to replace the entry,
  // and load has to return the new map whole.
  renewed["skey"] = "@renewed";
  ASSERT_TRUE(logins.store("12345", renewed));
  EXPECT_EQ(logins.load("12345"), renewed);

  logins.forget("12345");
  EXPECT_EQ(logins.load("12345"), std::nullopt);
  EXPECT_EQ(logins.load("67890"), login_b) << "another account's login stays";
  logins.forget("12345");  // nothing kept: nothing happens
  logins.forget("67890");
}

TEST(KeptLogins, AnEntryThatIsNoCookieMapReadsAsNone) {
  // The round trip comes first, as a reader that answered nullopt to everything would pass the
  // loop below.
  EXPECT_EQ(cookies_from_secret(cookies_to_secret(login_a)), login_a);
  // Valid JSON is not enough: the secret must be an object, its values must be strings, and it
  // must hold at least one cookie, so "{}" counts as no login too.
  for (const char* damaged : {"", "not json", "[1,2]", "{}", "{\"skey\": 5}", "\"skey\""}) {
    EXPECT_EQ(cookies_from_secret(damaged), std::nullopt) << damaged;
  }
}

TEST(KeptLogins, WithoutAKeyringNothingIsKeptAndTheReasonIsGiven) {
  // No keyring daemon on the bus, and none that the bus could start.
  SecretServiceLogins logins;
  // The reason is compared word for word; it says that the session bus has no Secret Service. The
  // calls after it must still return normally, with false, with nothing, or silently.
  const KeyringState state = logins.state();
  EXPECT_FALSE(state.available);
  EXPECT_EQ(state.reason, "会话总线上没有系统钥匙串服务（Secret Service）");
  EXPECT_FALSE(logins.store("12345", login_a));
  EXPECT_EQ(logins.load("12345"), std::nullopt);
  logins.forget("12345");
}

TEST(KeptLogins, ALockedKeyringThatNoOneCanUnlockRefusesTheStore) {
  // The daemon runs, but its login keyring was never unlocked, and no prompt can be shown.
  const testing::KeyringDaemon locked(testing::KeyringDaemon::locked);
  ASSERT_TRUE(locked.ready());
  SecretServiceLogins logins;
  // Available means that the service is there, not that it is unlocked: here state() says true
  // while store() returns false. A caller has to look at the result of store() to know whether the
  // login was kept.
  ASSERT_TRUE(logins.state().available);
  EXPECT_FALSE(logins.store("12345", login_a));
  EXPECT_EQ(logins.load("12345"), std::nullopt);
}

TEST(KeptLoginMarker, SaysWhichAccountsHaveAKeptLoginAndHoldsNothing) {
  loomhaven::testing::TempDir dir;
  EXPECT_FALSE(has_kept_login_marker(dir.path()));
  set_kept_login_marker(dir.path(), true);
  EXPECT_TRUE(has_kept_login_marker(dir.path()));
  // The file's existence is the whole message. At zero bytes it cannot give away anything about
  // the login.
  EXPECT_EQ(std::filesystem::file_size(dir.path() / kept_login_marker_name), 0U);
  set_kept_login_marker(dir.path(), false);
  EXPECT_FALSE(has_kept_login_marker(dir.path()));
  // No folder, no marker: nothing is made.
  set_kept_login_marker(dir.path() / "gone", true);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone"));
}

TEST(KeptLoginMarker, IsPrivateAndNeverWrittenThroughAPlantedLink) {
  loomhaven::testing::TempDir account;
  loomhaven::testing::TempDir elsewhere;
  const std::filesystem::path outside = elsewhere.path() / "made-outside";
  const std::filesystem::path marker = account.path() / kept_login_marker_name;
  // The link's target does not exist, so a write that followed the link would create it. That is
  // how the check on the outside path below notices.
  std::filesystem::create_symlink(outside, marker);
  EXPECT_FALSE(has_kept_login_marker(account.path())) << "a link marks nothing";

  set_kept_login_marker(account.path(), true);
  EXPECT_FALSE(std::filesystem::exists(outside)) << "the link was followed";
  // This has to hold before the permissions mean anything: is_symlink looks at the entry itself,
  // while status() below follows links and would report the target's mode.
  EXPECT_FALSE(std::filesystem::is_symlink(marker));
  EXPECT_TRUE(has_kept_login_marker(account.path()));
  // The mask keeps the nine read, write and execute bits, which must come to 0600.
  EXPECT_EQ(std::filesystem::status(marker).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
}  // namespace loomhaven::desktop
