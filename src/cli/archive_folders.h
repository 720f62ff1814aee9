// The archives under the base folder, one in each account's folder: what --offline and
// status read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "files/platform.h"

namespace loomhaven::cli {

struct AccountArchive {
  std::string uin;
  std::filesystem::path file;
};

// --output when given, else the base folder the window and export use.
std::filesystem::path base_folder(const Options& options, const PlatformInfo& platform);

// Every "{base}/{uin}/archive.sqlite" whose folder is named by an account number, in the
// order of the numbers.
std::vector<AccountArchive> archives_under(const std::filesystem::path& base);

// The one archive --offline writes from: the account's named by --account, else the only
// one; nothing with `error` set when there is none, or more than one to choose from.
std::optional<AccountArchive> chosen_archive(const std::filesystem::path& base,
                                             const std::optional<std::string>& account,
                                             std::string& error);

}  // namespace loomhaven::cli
