#include "desktop/kept_login_marker.h"

#include <system_error>

#include "files/atomic_file.h"

namespace loomhaven::desktop {

bool has_kept_login_marker(const std::filesystem::path& account_folder) {
  std::error_code ec;
  // A link planted under the marker's name marks nothing.
  return std::filesystem::is_regular_file(
      std::filesystem::symlink_status(account_folder / kept_login_marker_name, ec));
}

void set_kept_login_marker(const std::filesystem::path& account_folder, bool kept) {
  const std::filesystem::path marker = account_folder / kept_login_marker_name;
  std::error_code ec;
  if (!kept) {
    std::filesystem::remove(marker, ec);
    return;
  }
  if (!std::filesystem::is_directory(account_folder, ec)) return;
  // Written as every file of ours: 0600, whole or not at all, and renamed over whatever
  // stands under the name, so a link planted there is replaced, never followed.
  try {
    write_file_atomically(marker, "");
  } catch (const FileError&) {
    // The login stays kept in the keyring; only the start page will not know of it.
  }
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
