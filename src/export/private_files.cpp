/*
 * Creates a folder for its owner alone, or accepts an existing one once it proves to be a
 * directory of the effective user.
 */
#include "export/private_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "export/atomic_file.h"

namespace loomhaven {

ForeignFolderError::ForeignFolderError(const std::filesystem::path& folder)
    : std::runtime_error("目录属于其他用户，不能存放本账号的数据: " + folder.string()) {}

void make_private_folder(const std::filesystem::path& folder) {
  const std::filesystem::path parent = folder.parent_path();
  // A bare relative name such as "out" has an empty parent, and there is nothing to create for it.
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) throw FileError(ec.value(), parent);
  }
  if (::mkdir(folder.c_str(), private_folder_mode) == 0) return;
  // Only "already exists" goes on to the checks below.
  if (errno != EEXIST) throw FileError(errno, folder);
  // The folder that files will actually land in: a link is followed to it.
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) throw FileError(errno, folder);
  if (!S_ISDIR(info.st_mode)) throw FileError(ENOTDIR, folder);
  if (info.st_uid != ::geteuid()) throw ForeignFolderError(folder);
}

}  // namespace loomhaven
