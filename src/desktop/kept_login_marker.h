// Which accounts have a kept login, without opening the keyring: an empty file in the
// account's folder. It holds no secret; the keyring stays the only place of the login, so a
// marker without its entry is only a login that has to be made again.
#pragma once

#include <filesystem>

namespace loomhaven::desktop {

inline constexpr const char* kept_login_marker_name = ".login-kept";

bool has_kept_login_marker(const std::filesystem::path& account_folder);
// Sets or clears the marker; a folder that cannot be written keeps what it had.
void set_kept_login_marker(const std::filesystem::path& account_folder, bool kept);

}  // namespace loomhaven::desktop
