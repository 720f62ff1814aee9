#include "export/html_export.h"

#include <exception>
#include <filesystem>
#include <unordered_set>

#include "export/atomic_file.h"
#include "export/html_page.h"
#include "export/md5.h"
#include "export/platform.h"
#include "export/save_image.h"

namespace loomhaven {

std::string picture_file_name(std::string_view address) { return string_to_md5(address) + ".jpg"; }

std::string picture_reference(std::string_view address, std::string_view separator) {
  std::string reference = "./images";
  reference += separator;
  reference += picture_file_name(address);
  return reference;
}

bool is_remote_picture(std::string_view address) {
  return address.starts_with("http://") || address.starts_with("https://");
}

namespace {

// Saves each distinct remote picture of the copies that is not on disk yet, and points
// the copies at their local files, saved or not: a later export fetches a missing one
// again. Returns how many pictures are missing.
std::size_t localise_pictures(std::vector<Message>& copies, const std::string& folder,
                              std::string_view separator, HttpClient& http, StatusSink& status,
                              const Cancellation* cancel) {
  std::unordered_set<std::string> looked_at;
  std::size_t missing = 0;
  for (Message& m : copies) {
    if (!m.images || !is_remote_picture(*m.images)) continue;
    const std::string digest = string_to_md5(*m.images);
    if (looked_at.insert(digest).second) {
      std::error_code ec;
      // Presence alone decides: an existing file is never fetched again.
      const bool on_disk = std::filesystem::exists(folder + "/" + digest + ".jpg", ec);
      if (!on_disk) {
        const bool cancelled = cancel != nullptr && cancel->cancelled();
        if (cancelled || !save_image(http, status, *m.images, folder, digest, cancel)) ++missing;
      }
    }
    m.images = picture_reference(*m.images, separator);
  }
  return missing;
}

}  // namespace

void export_html(const std::vector<ExportRecord>& records, const ExportTarget& target,
                 HttpClient& http, const Endpoints& endpoints, StatusSink& status,
                 const Cancellation* cancel) {
  if (!require_output_folder(target, status)) return;
  try {
    const std::string folder = join_platform_path(target.save_path, "images", target.separator);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw FileError(ec.value(), folder);

    // The export changes its own copies only; the lists keep the remote addresses.
    std::vector<Message> copies;
    copies.reserve(records.size());
    for (const auto& record : records) {
      if (const auto* m = std::get_if<MessagePtr>(&record); m != nullptr && *m) {
        copies.push_back(deep_copy(**m));
      }
    }
    const std::size_t missing =
        localise_pictures(copies, folder, target.separator, http, status, cancel);

    const std::string path = export_path(target, "html");
    write_file_atomically(path, build_html_page(copies, endpoints, target.eol));
    status.log("导出成功 请查看 " + path, status::success);
    if (missing > 0) {
      status.log("有 " + std::to_string(missing) + " 张图片未能保存，再次导出时会重新下载",
                 status::error);
    }
  } catch (const std::exception& e) {
    status.log("导出失败 " + std::string{e.what()}, status::error);
  }
}

}  // namespace loomhaven
