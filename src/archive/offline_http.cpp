#include "archive/offline_http.h"

#include <fstream>
#include <iterator>

#include "archive/local_pictures.h"

namespace loomhaven {

HttpResponse OfflineHttpClient::get(const HttpRequest& request) {
  // A query of its own would make it another address than the one the file is named by.
  if (request.query.empty()) {
    if (const auto file = local_picture(folder_, request.url)) {
      std::ifstream in(*file, std::ios::binary);
      if (in) {
        HttpResponse response;
        response.status = 200;
        response.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return response;
      }
    }
  }
  throw HttpError(offline_refusal);
}

}  // namespace loomhaven
