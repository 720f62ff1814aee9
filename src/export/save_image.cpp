#include "export/save_image.h"

#include <exception>

#include "export/export_records.h"
#include "files/atomic_file.h"
#include "service/request_limits.h"

namespace loomhaven {

std::string clean_file_name(std::string_view file_name) {
  std::string cleaned{file_name};
  // Going byte by byte is sound for UTF-8, where no byte of a multi-byte character is below 0x80;
  // a:b?c becomes a_b_c, its length unchanged.
  for (char& c : cleaned) {
    switch (c) {
      case '<':
      case '>':
      case ':':
      case '"':
      case '/':
      case '\\':
      case '|':
      case '?':
      case '*':
        c = '_';
        break;
      default:
        break;
    }
  }
  return cleaned;
}

bool save_first_image(const ExportServices& services, std::span<const std::string> addresses,
                      std::string_view path2save, std::string_view file_name) {
  StatusSink& status = services.status;
  if (path2save.empty()) {
    status.log(no_output_folder_text, status::error);
    return false;
  }
  if (services.http == nullptr) return false;
  std::string failure;
  for (const std::string& url : addresses) {
    if (services.cancelled()) break;
    HttpResponse response;
    try {
      // A plain request: no browser headers, no cookies; the picture hosts redirect. A
      // server that stalls, trickles or never ends is given up within the picture's limits.
      HttpRequest request =
          limited_request(url, default_limits(RequestKind::picture), services.cancel);
      request.follow_redirects = true;
      response = services.http->get(request);
    } catch (const std::exception& e) {
      failure = e.what();
      continue;
    }
    if (response.status != 200) continue;
    const std::string path = std::string{path2save} + "/" + clean_file_name(file_name) + ".jpg";
    try {
      write_file_atomically(path, response.body);
    } catch (const std::exception& e) {
      // The folder, not the address, failed: another size would fail the same way.
      status.log(e.what(), status::error);
      return false;
    }
    status.log("图片保存成功：" + path, status::info);
    return true;
  }
  // Only the last failed request is told: a fallback that worked needs no report.
  if (!failure.empty()) status.log(failure, status::error);
  return false;
}

bool save_image(const ExportServices& services, std::string_view url, std::string_view path2save,
                std::string_view file_name) {
  const std::string address{url};
  return save_first_image(services, std::span<const std::string>(&address, 1), path2save,
                          file_name);
}

}  // namespace loomhaven
