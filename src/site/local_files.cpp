/*
 * Answers whether a relative path names a regular file, from a set of names kept per folder. Files
 * added to a folder after its first lookup are not seen by the same object.
 */
#include "site/local_files.h"

namespace loomhaven::site {

bool LocalFiles::has(std::string_view relative) {
  if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string::npos) {
    return false;
  }
  const std::filesystem::path path{std::string{relative}};
  for (const auto& part : path) {
    if (part == "..") return false;
  }
  const std::string folder = path.parent_path().string();
  // A folder that is missing or cannot be read keeps its empty set, so later lookups there also
  // answer no.
  auto [it, fresh] = listings_.try_emplace(folder);
  if (fresh) {
    std::error_code ec;
    for (std::filesystem::directory_iterator entry(root_ / folder, ec), end; !ec && entry != end;
         entry.increment(ec)) {
      std::error_code type_ec;
      if (entry->is_regular_file(type_ec)) it->second.insert(entry->path().filename().string());
    }
  }
  return it->second.contains(path.filename().string());
}

}  // namespace loomhaven::site
