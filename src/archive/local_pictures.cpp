#include "archive/local_pictures.h"

#include "export/html_export.h"

namespace loomhaven {

std::optional<std::filesystem::path> local_picture(const std::filesystem::path& folder,
                                                   std::string_view address) {
  if (folder.empty() || address.empty()) return std::nullopt;
  const std::filesystem::path file = folder / "images" / picture_file_name(address);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

}  // namespace loomhaven
