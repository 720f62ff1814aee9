// The commands that look after the backup's life on the desktop: forgetting a kept login
// and scheduling daily updates.
#pragma once

#include "cli/cli_args.h"
#include "cli/environment.h"

namespace loomhaven::cli {

// forget --account UIN: the keyring's entry and the account folder's marker go.
int run_forget(const Options& options, Environment& env);

// schedule --account UIN --daily HH:MM | --off, schedule --list.
int run_schedule(const Options& options, Environment& env);

}  // namespace loomhaven::cli
