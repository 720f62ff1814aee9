// Which accounts have a kept login, without opening the keyring: an empty file in the
// account's folder. It holds no secret; the keyring stays the only place of the login, so a
// marker without its entry is only a login that has to be made again.
#pragma once

#include <filesystem>
#include <string>

#include "desktop/kept_logins.h"

namespace loomhaven::desktop {

inline constexpr const char* kept_login_marker_name = ".login-kept";

bool has_kept_login_marker(const std::filesystem::path& account_folder);
// Sets or clears the marker; a folder that cannot be written keeps what it had.
void set_kept_login_marker(const std::filesystem::path& account_folder, bool kept);

// The keyring's entry and the folder's marker together, as every caller needs them: keeps
// the login and marks the folder, false when the keyring refused (nothing is marked then);
// forgets the login and clears the marker (without a keyring only the marker goes).
bool keep_login(KeptLogins& keyring, const std::string& uin, const CookieMap& cookies,
                const std::filesystem::path& account_folder);
void forget_login(KeptLogins* keyring, const std::string& uin,
                  const std::filesystem::path& account_folder);

}  // namespace loomhaven::desktop
