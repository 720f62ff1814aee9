// The command line of loomhaven-cli: what the user asked for, or why it cannot be run.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/export_format.h"
#include "service/pacing.h"
#include "sources/source_page.h"

namespace loomhaven::cli {

enum class Command {
  export_lists,  // log in (or not, offline), harvest, write the files
  status,        // what each archive under the base folder holds
  forget,        // forget the login kept for an account
  schedule,      // daily updates of an account: set, remove, list
  reparse,       // an archive's messages read again from its kept answers, offline
};

struct Options {
  bool help = false;
  bool version = false;
  Command command = Command::export_lists;
  // Replaces the base folder; the account's own folder is still made inside it.
  std::optional<std::string> output{};
  std::vector<ExportFormat> formats = every_export_format();
  // The offline site of the whole account ("site" among the formats).
  bool site = false;
  // A new walk over the whole feed instead of a resume or an update.
  bool full = false;
  // How long a busy service is waited out; zero gives up at the first refused round.
  std::chrono::minutes patience = default_patience;
  // No login and no request: the exports are written from an archive.
  bool offline = false;
  // Which account: its archive offline, its kept login online (a QR login by another
  // account is refused), the account to forget or schedule.
  std::optional<std::string> account{};
  // Keep this run's login in the system keyring for later runs.
  bool remember = false;
  // Never show a QR code: without a kept login that serves, exit with "需要扫码登录".
  bool no_qr = false;
  // Tell the desktop how the run ended.
  bool notify = false;
  // What the harvest walks (--sources): the feed, and the owner's lists beside it.
  bool feed = true;
  std::vector<sources::SourceKey> sources = sources::every_list_source();
  // The --formats list as given, passed on to a scheduled run.
  std::optional<std::string> formats_text{};
  // schedule: every day at this hour and minute; or --off; or --list.
  std::optional<std::pair<int, int>> daily{};
  bool schedule_off = false;
  bool schedule_list = false;
};

struct ParseResult {
  std::optional<Options> options;  // absent: bad arguments
  std::string error;               // why, when absent
};

ParseResult parse_arguments(const std::vector<std::string>& args);

std::string usage_text();

// "loomhaven-cli 1.0.2": the program's name and the version it was built as.
std::string version_text();

}  // namespace loomhaven::cli
