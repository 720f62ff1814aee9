// The account's folder and everything written into it belong to the user alone: every
// folder is 0700 and every file 0600, whatever the umask allows; a folder that another
// user owns is refused rather than filled with this user's history; and inside the
// account's folder no link is ever followed, so a link planted there can neither send
// files elsewhere nor have files elsewhere deleted.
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

// A link where a folder inside the account's folder belongs. what() is the text shown.
class LinkedFolderError : public std::runtime_error {
 public:
  explicit LinkedFolderError(const std::filesystem::path& folder);
};

// Makes the account's folder `folder` with mode 0700, and its missing parents 0700 too.
// An existing folder of this user's is tightened to 0700; one that another user owns
// gives ForeignFolderError. The account's folder itself may be a link the person made:
// it is followed, and what it leads to must be this user's. Other failures throw
// FileError (atomic_file.h).
void make_private_folder(const std::filesystem::path& folder);

// Makes each folder of `relative` below the account's folder (images, site/data, ...)
// as make_private_folder does, except that a link in place of any of them is refused
// (LinkedFolderError). Returns the folder made.
std::filesystem::path make_private_subfolder(const std::filesystem::path& account_folder,
                                             const std::filesystem::path& relative);

// Throws ForeignFolderError unless the existing `folder` (a link followed) is this user's;
// FileError when it cannot be looked at.
void check_own_folder(const std::filesystem::path& folder);

// A regular file, not a link to one.
bool is_plain_file(const std::filesystem::path& file);

}  // namespace loomhaven
