// The per-user output folder, made once after each login: every export and saved picture
// goes into it, and its path becomes the state's `save_path`.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "files/platform.h"
#include "model/account_files.h"
#include "model/session_state.h"
#include "model/status.h"

namespace loomhaven {

// Whether the running process may write into a folder. Replaceable because a test that
// runs as root may write anywhere, whatever the folder's permissions say.
using WriteTest = std::function<bool(const std::filesystem::path&)>;
bool may_write_into(const std::filesystem::path& folder);

// Makes "{base folder}{separator}{uin}" for the logged-in user, sets `save_path` to it and
// reports. `save_path` is emptied first, so that after a failure the new account's files
// are refused instead of landing in an earlier account's folder. Never throws.
void create_user_dir(SessionState& state, StatusSink& status);
void create_user_dir(SessionState& state, StatusSink& status, const PlatformInfo& platform,
                     const WriteTest& may_write = may_write_into);

}  // namespace loomhaven
