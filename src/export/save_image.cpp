#include "export/save_image.h"

#include <exception>

#include "export/export_records.h"
#include "files/atomic_file.h"
#include "service/request_limits.h"

namespace loomhaven {

std::string clean_file_name(std::string_view file_name) {
  std::string cleaned{file_name};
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

bool save_image(const ExportServices& services, std::string_view url, std::string_view path2save,
                std::string_view file_name) {
  const std::string cleaned = clean_file_name(file_name);
  StatusSink& status = services.status;
  if (path2save.empty()) {
    status.log(no_output_folder_text, status::error);
    return false;
  }
  if (services.http == nullptr) return false;
  try {
    // A plain request: no browser headers, no cookies; the picture hosts redirect. A
    // server that stalls, trickles or never ends is given up within the picture's limits.
    HttpRequest request =
        limited_request(std::string{url}, default_limits(RequestKind::picture), services.cancel);
    request.follow_redirects = true;
    const HttpResponse response = services.http->get(request);
    if (response.status != 200) return false;
    const std::string path = std::string{path2save} + "/" + cleaned + ".jpg";
    write_file_atomically(path, response.body);
    status.log("图片保存成功：" + path, status::info);
    return true;
  } catch (const std::exception& e) {
    status.log(e.what(), status::error);
    return false;
  }
}

}  // namespace loomhaven
