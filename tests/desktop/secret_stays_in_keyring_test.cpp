// A remembered login lives in the keyring only: after a run that keeps it and a run that
// uses it, no file of ours and nothing in the scratch home or the environment holds a
// cookie's value.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/cli_fixture.h"
#include "desktop/secret_service_logins.h"
#include "private_desktop.h"

extern char** environ;

namespace loomhaven::cli {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> holders_of(const fs::path& folder, const std::string& secret) {
  std::vector<std::string> holders;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    if (testing::read_file(entry.path()).find(secret) != std::string::npos) {
      holders.push_back(entry.path().string());
    }
  }
  return holders;
}

class SecretStaysInKeyring : public testing::CliRun {};

TEST_F(SecretStaysInKeyring, NoFileNorTheEnvironmentHoldsTheLogin) {
  const loomhaven::testing::KeyringDaemon keyring;
  ASSERT_TRUE(keyring.ready());
  desktop::SecretServiceLogins real;
  keyring_ = &real;
  fakeqzone::FakeQzone fake({.items = 40, .seed = 11, .qr_success_after = 1});
  fake.start();

  Options remember;
  remember.formats = {ExportFormat::json, ExportFormat::markdown};
  remember.site = true;
  remember.remember = true;
  ASSERT_EQ(run(fake, remember), exit_code::success) << err_text();
  ASSERT_EQ(real.load("123456789"), fake.login_cookies());

  fake.add_items_on_top(2);
  fake.clear_requests();
  Options update = remember;
  update.remember = false;
  update.account = "123456789";
  update.no_qr = true;
  ASSERT_EQ(run(fake, update), exit_code::success) << err_text();
  EXPECT_TRUE(fake.requests_to("/ptqrshow").empty());

  const std::string said = err_text() + out_text();
  for (const auto& [name, value] : fake.login_cookies()) {
    // The account number is no secret: it names the account's folder.
    if (value.find("123456789") != std::string::npos) continue;
    SCOPED_TRACE(name);
    EXPECT_EQ(holders_of(root_, value), std::vector<std::string>{});
    EXPECT_EQ(holders_of(loomhaven::testing::scratch_home(), value), std::vector<std::string>{});
    EXPECT_EQ(said.find(value), std::string::npos);
    for (char** variable = environ; *variable != nullptr; ++variable) {
      EXPECT_EQ(std::string{*variable}.find(value), std::string::npos) << *variable;
    }
  }
  real.forget("123456789");
}

}  // namespace
}  // namespace loomhaven::cli
