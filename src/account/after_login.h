// What follows a completed QR login, without any window: the profile, the account's folder,
// its archive, the progress view and the harvest. The desktop application and the
// command-line exporter both run a login's sequence through this.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "files/platform.h"
#include "harvest/harvest_driver.h"
#include "harvest/page_sink.h"
#include "service/profile.h"
#include "service/service_context.h"

namespace loomhaven {

// The login page as the after-login sequence sees it.
class LoginPageView {
 public:
  virtual ~LoginPageView() = default;
  // Switches the page to its progress view and hands back who follows the harvest.
  virtual HarvestListener& show_login_content() = 0;
};

// Opens where the harvest keeps its pages inside the account's folder (the archive);
// throws, with the words the user reads, when it cannot (another program has it open, ...).
using OpenPageSink = std::function<std::unique_ptr<PageSink>(const std::string& account_folder)>;

struct AfterLoginParts {
  UserBox& user_box;
  LoginPageView& page;
  ClientStorage& storage;
  PlatformInfo platform;
  // Left empty, or without an output folder, the harvest is kept in memory only.
  OpenPageSink open_sink{};
  HarvestOptions options{};
  // Once the account's folder exists, before the harvest (the window keeps the login
  // then, when asked to). May be empty.
  std::function<void(const std::string& account_folder)> account_ready{};
};

// Runs the after-login sequence on the calling thread (a login's harvest worker) and
// returns when the harvest is over. A failure of a step ends the sequence with
// "登录过程问题：{error}" at ERROR; a sink that cannot be opened ends it with its own
// words at ERROR, before the page turns to its progress view.
void run_after_login(ServiceContext& ctx, AfterLoginParts parts);

}  // namespace loomhaven
