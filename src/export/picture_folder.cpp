#include "export/picture_folder.h"

#include <filesystem>

#include "export/save_image.h"
#include "files/picture_name.h"

namespace loomhaven {

std::string missing_pictures_text(std::size_t missing) {
  return "有 " + std::to_string(missing) + " 张图片未能保存，再次导出时会重新下载";
}

PictureFolder::PictureFolder(std::string folder) : folder_(std::move(folder)) {
  // One listing instead of one look-up per picture.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
       it.increment(ec)) {
    // A link planted in the folder is no saved picture: it is fetched again over it.
    if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
    on_disk_.insert(it->path().filename().string());
  }
}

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
