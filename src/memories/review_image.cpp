#include "memories/review_image.h"

#include "files/atomic_file.h"
#include "files/private_files.h"

namespace loomhaven::memories {

std::string review_image_name(std::string_view uin, int year) {
  const bool digits = !uin.empty() && uin.find_first_not_of("0123456789") == std::string_view::npos;
  std::string name = digits ? std::string{uin} + "_" : std::string{};
  return name + "年度回顾_" + std::to_string(year) + ".png";
}

std::filesystem::path save_review_image(const std::filesystem::path& account_folder,
                                        std::string_view uin, int year, std::string_view png) {
  // The folder is made first because the file is written inside it.
  make_private_folder(account_folder);
  const std::filesystem::path file = account_folder / review_image_name(uin, year);
  write_file_atomically(file, png);
  return file;
}

}  // namespace loomhaven::memories
