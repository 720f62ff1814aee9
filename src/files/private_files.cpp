#include "files/private_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/atomic_file.h"

namespace loomhaven {

namespace {

// An existing folder of ours made private; `info` is what stat or lstat found there.
void tighten(const std::filesystem::path& folder, const struct stat& info) {
  if (!S_ISDIR(info.st_mode)) throw FileError(ENOTDIR, folder);
  if (info.st_uid != ::geteuid()) throw ForeignFolderError(folder);
  if ((info.st_mode & 07777) != private_folder_mode &&
      ::chmod(folder.c_str(), private_folder_mode) != 0) {
    throw FileError(errno, folder);
  }
}

void make_parents(const std::filesystem::path& folder) {
  if (folder.empty()) return;
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) return;
  make_parents(folder.parent_path());
  if (::mkdir(folder.c_str(), private_folder_mode) != 0 && errno != EEXIST) {
    throw FileError(errno, folder);
  }
}

}  // namespace

ForeignFolderError::ForeignFolderError(const std::filesystem::path& folder)
    : std::runtime_error("目录属于其他用户，不能存放本账号的数据: " + folder.string()) {}

LinkedFolderError::LinkedFolderError(const std::filesystem::path& folder)
    : std::runtime_error("目录是一个链接，为安全起见不会跟随，未做任何改动: " + folder.string()) {}

void make_private_folder(const std::filesystem::path& folder) {
  make_parents(folder.parent_path());
  if (::mkdir(folder.c_str(), private_folder_mode) == 0) return;
  if (errno != EEXIST) throw FileError(errno, folder);
  // The folder that files will actually land in: a link the person made is followed.
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) throw FileError(errno, folder);
  tighten(folder, info);
}

std::filesystem::path make_private_subfolder(const std::filesystem::path& account_folder,
                                             const std::filesystem::path& relative) {
  // The account's folder first, made again if it went meanwhile.
  make_private_folder(account_folder);
  std::filesystem::path folder = account_folder;
  for (const std::filesystem::path& part : relative) {
    if (part.empty() || part == ".") continue;
    if (part == "..") throw LinkedFolderError(folder / part);
    folder /= part;
    if (::mkdir(folder.c_str(), private_folder_mode) == 0) continue;
    if (errno != EEXIST) throw FileError(errno, folder);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) throw FileError(errno, folder);
    if (S_ISLNK(info.st_mode)) throw LinkedFolderError(folder);
    tighten(folder, info);
  }
  return folder;
}

void check_own_folder(const std::filesystem::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) throw FileError(errno, folder);
  if (info.st_uid != ::geteuid()) throw ForeignFolderError(folder);
}

bool is_plain_file(const std::filesystem::path& file) {
  struct stat info {};
  return ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace loomhaven
