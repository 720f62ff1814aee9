// export --offline: the files written from an archive under the base folder, with no login
// and no request at all; status: what each archive there holds; reparse: an archive's
// messages read again from its kept answers.
#pragma once

#include <string>

#include "archive/archive_statistics.h"
#include "archive/reparse.h"
#include "cli/cli_args.h"
#include "cli/environment.h"

namespace loomhaven::cli {

// Returns the process's exit status.
int run_offline_export(const Options& options, Environment& env);
int run_status(const Options& options, Environment& env);
int run_reparse(const Options& options, Environment& env);

// One archive's block of the status output.
std::string status_text(const ArchiveStatistics& stats);
// What a reparse did, in lines for the person.
std::string reparse_text(const ReparseReport& report);

}  // namespace loomhaven::cli
