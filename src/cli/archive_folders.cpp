/*
 * Settles the base folder, scans its direct subfolders for account archives and picks one of them.
 * The choice rests on a fresh scan each time, so nothing is remembered between calls.
 */
#include "cli/archive_folders.h"

#include <algorithm>
#include <system_error>

#include "archive/archive.h"
#include "files/output_dir.h"
#include "model/account_files.h"

namespace loomhaven::cli {

std::filesystem::path base_folder(const Options& options, const PlatformInfo& platform) {
  if (options.output) return std::filesystem::absolute(*options.output);
  return base_folder_for(platform);
}

std::vector<AccountArchive> archives_under(const std::filesystem::path& base) {
  std::vector<AccountArchive> found;
  std::error_code ec;
  // A missing or unreadable base sets `ec`, which ends the walk with what was found so far instead
  // of throwing.
  for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!account_files::is_account_number(name)) continue;
    const std::filesystem::path file = Archive::file_in(it->path());
    // A separate error code, so that failing to look at one file doesn't stop the walk.
    std::error_code exists_ec;
    if (std::filesystem::is_regular_file(file, exists_ec)) found.push_back({name, file});
  }
  // Shorter numbers come first, then text order decides: "99" precedes "100" without converting
  // either to an integer.
  std::sort(found.begin(), found.end(), [](const AccountArchive& a, const AccountArchive& b) {
    return a.uin.size() != b.uin.size() ? a.uin.size() < b.uin.size() : a.uin < b.uin;
  });
  return found;
}

std::optional<AccountArchive> chosen_archive(const std::filesystem::path& base,
                                             const std::optional<std::string>& account,
                                             std::string& error) {
  const std::vector<AccountArchive> archives = archives_under(base);
  if (account) {
    // A named account must match exactly; a sole archive of another account is not used in its
    // place.
    const auto it = std::find_if(archives.begin(), archives.end(),
                                 [&account](const AccountArchive& a) { return a.uin == *account; });
    if (it != archives.end()) return *it;
    error = "在 " + base.string() + " 下没有找到账号 " + *account + " 的存档";
    return std::nullopt;
  }
  if (archives.size() == 1) return archives.front();
  if (archives.empty()) {
    error = "在 " + base.string() + " 下没有找到存档";
  } else {
    std::string names;
    for (const AccountArchive& a : archives) names += (names.empty() ? "" : "、") + a.uin;
    error = base.string() + " 下有多个存档（" + names + "），请用 --account 选择一个";
  }
  return std::nullopt;
}

}  // namespace loomhaven::cli
