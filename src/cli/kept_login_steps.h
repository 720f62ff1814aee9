// The kept login's part of an online run: before the QR code, whether a login kept for
// --account still serves (checked with the profile request before any feed request);
// after the harvest, keeping the login (--remember) or forgetting one that expired; and
// the desktop's notification (--notify).
#pragma once

#include <optional>
#include <string>

#include "cli/cli_args.h"
#include "cli/environment.h"
#include "harvest/harvest_events.h"
#include "model/page_session.h"

namespace loomhaven::cli {

struct LoginStart {
  // The kept login serves and is in the session: no QR code.
  bool kept = false;
  // The run ends before any feed request, with this status.
  std::optional<int> exit_status;
};

// Reads and checks the login kept for --account. An expired one is forgotten; with
// --no-qr, or with no one to scan a code, the run ends with exit status 4.
LoginStart start_with_kept_login(const Options& options, Environment& env, PageSession& session,
                                 const std::filesystem::path& base_folder);

// Whether this run's login can be kept (--remember with a keyring); says why not.
bool can_keep_login(const Options& options, Environment& env);

// The plain account number of the completed login in the session; empty without one.
std::string logged_in_account(const PageSession& session);

// After the harvest: a login that expired on the way is forgotten; a login that served
// is kept when `keep` (a kept one stays as it was).
void settle_kept_login(Environment& env, const PageSession& session,
                       const std::filesystem::path& account_folder, bool keep,
                       const std::optional<HarvestEnd>& end);

// Sends the notification, when --notify asked for one and there are words for the end.
void notify(const Options& options, Environment& env, const std::optional<std::string>& words);

}  // namespace loomhaven::cli
