// The account's folder and everything written into it belong to the user alone: the
// folder is made 0700 and every file 0600, whatever the umask allows, and a folder that
// another user owns is refused rather than filled with this user's history.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <stdexcept>

namespace loomhaven {

inline constexpr mode_t private_folder_mode = 0700;
inline constexpr mode_t private_file_mode = 0600;

// An existing folder that belongs to another user. what() is the text shown to the user.
class ForeignFolderError : public std::runtime_error {
 public:
  explicit ForeignFolderError(const std::filesystem::path& folder);
};

// Makes `folder` with mode 0700 (its missing parents with the default mode). An existing
// folder is kept as it is, unless another user owns it: then ForeignFolderError. Other
// failures throw FileError (atomic_file.h).
void make_private_folder(const std::filesystem::path& folder);

}  // namespace loomhaven
