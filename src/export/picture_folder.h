// The account's picture folder "images", which the HTML export, the offline site and the
// archive share: each remote picture is saved once, named by the digest of its address,
// and a file's presence alone decides that it is not fetched again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

#include "export/export_records.h"
#include "export/export_services.h"

namespace loomhaven {

// "有 {n} 张图片未能保存，再次导出时会重新下载": the report after an export that missed some.
std::string missing_pictures_text(std::size_t missing);

// The account's picture folder, "{save_path}{separator}images".
std::string picture_folder_of(const ExportTarget& target);

// The names of the saved pictures in `folder`, read in one listing instead of one look-up
// per picture. A link planted in the folder is no saved picture: it is fetched again over
// it. Nothing for a folder that cannot be read.
std::unordered_set<std::string> pictures_on_disk(const std::string& folder);

class PictureFolder {
 public:
  // Lists the folder once; it must exist.
  explicit PictureFolder(std::string folder);

  // Saves the picture of a remote address when its file is not there yet, at most once
  // per address in this object's life, and returns the digest that names the file
  // ("{digest}.jpg"), saved or not. A raised cancellation, or no client, saves nothing
  // more.
  std::string ensure(std::string_view address, const ExportServices& services);

  // Whether ensure() would fetch the picture of this address now: its file is not there
  // and the address has not been dealt with yet.
  bool wanted(std::string_view address) const;

  // How many distinct pictures could not be saved.
  std::size_t missing() const { return missing_; }

 private:
  std::string folder_;
  std::unordered_set<std::string> on_disk_;
  std::unordered_set<std::string> looked_at_;
  std::size_t missing_ = 0;
};

}  // namespace loomhaven
