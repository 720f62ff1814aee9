/*
 * Ties an account's keyring entry to a marker file that a plain file check can find. Keeping
 * stores first and marks only after success, so a refused store adds no marker. Forgetting drops
 * the entry first, then the marker; file errors in the marker steps go unreported.
 */
#include "desktop/kept_login_marker.h"

#include <fstream>
#include <system_error>

namespace loomhaven::desktop {

bool has_kept_login_marker(const std::filesystem::path& account_folder) {
  std::error_code ec;
  return std::filesystem::is_regular_file(account_folder / kept_login_marker_name, ec);
}

void set_kept_login_marker(const std::filesystem::path& account_folder, bool kept) {
  const std::filesystem::path marker = account_folder / kept_login_marker_name;
  std::error_code ec;
  if (!kept) {
    std::filesystem::remove(marker, ec);
    return;
  }
  if (!std::filesystem::is_directory(account_folder, ec)) return;
  // Append mode creates a missing marker and leaves an existing one as it is.
  const std::ofstream touch(marker, std::ios::app);
}

bool keep_login(KeptLogins& keyring, const std::string& uin, const CookieMap& cookies,
                const std::filesystem::path& account_folder) {
  if (!keyring.store(uin, cookies)) return false;
  set_kept_login_marker(account_folder, true);
  return true;
}

void forget_login(KeptLogins* keyring, const std::string& uin,
                  const std::filesystem::path& account_folder) {
  if (keyring != nullptr) keyring->forget(uin);
  // An empty folder would make the marker a bare name in the current directory.
  if (!account_folder.empty()) set_kept_login_marker(account_folder, false);
}

}  // namespace loomhaven::desktop
