// One whole run of the command-line exporter, from the QR code to the files, with every
// outside dependency passed in so that tests run it against the service double.
#pragma once

#include <filesystem>

#include "cli/cli_args.h"
#include "cli/environment.h"
#include "cli/exit_codes.h"
#include "files/platform.h"

namespace loomhaven::cli {

// Runs the command asked for (status, an export offline or after a login) and returns
// the process's exit status.
int run_command(const Options& options, Environment& env);

// Runs `export` and returns the process's exit status.
int run_export(const Options& options, Environment& env);

// The platform whose base folder is `folder`: --output replaces the base folder.
PlatformInfo with_base_folder(PlatformInfo platform, const std::filesystem::path& folder);

}  // namespace loomhaven::cli
