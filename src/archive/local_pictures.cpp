#include "archive/local_pictures.h"

#include "files/picture_name.h"
#include "files/private_files.h"
#include "model/account_files.h"

namespace loomhaven {

std::optional<std::filesystem::path> local_picture(const std::filesystem::path& folder,
                                                   std::string_view address) {
  if (folder.empty() || address.empty()) return std::nullopt;
  const std::filesystem::path file = folder / account_files::pictures / picture_file_name(address);
  // Never a link planted in its place, which could show any file of the user's.
  if (!is_plain_file(file)) return std::nullopt;
  return file;
}

}  // namespace loomhaven
