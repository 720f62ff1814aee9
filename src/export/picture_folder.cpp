#include "export/picture_folder.h"

#include <filesystem>

#include "export/save_image.h"
#include "files/picture_name.h"
#include "files/platform.h"
#include "model/account_files.h"

namespace loomhaven {

std::string missing_pictures_text(std::size_t missing) {
  return "有 " + std::to_string(missing) + " 张图片未能保存，再次导出时会重新下载";
}

std::string picture_folder_of(const ExportTarget& target) {
  return join_platform_path(target.save_path, std::string{account_files::pictures},
                            target.separator);
}

std::unordered_set<std::string> pictures_on_disk(const std::string& folder) {
  std::unordered_set<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
    names.insert(it->path().filename().string());
  }
  return names;
}

PictureFolder::PictureFolder(std::string folder)
    : folder_(std::move(folder)), on_disk_(pictures_on_disk(folder_)) {}

bool PictureFolder::wanted(std::string_view address) const {
  const std::string digest = picture_stem(address);
  return !looked_at_.contains(digest) && !on_disk_.contains(picture_file_name(address));
}

std::string PictureFolder::ensure(std::string_view address, const ExportServices& services) {
  std::string digest = picture_stem(address);
  if (looked_at_.insert(digest).second && !on_disk_.contains(picture_file_name(address))) {
    if (services.cancelled() || !save_image(services, address, folder_, digest)) ++missing_;
  }
  return digest;
}

}  // namespace loomhaven
