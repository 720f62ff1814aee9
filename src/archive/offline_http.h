// The HTTP client of a window opened on an archive without a login: nothing goes out. A
// picture the account's folder already holds is answered from its file, so that saving a
// picture, the HTML page and the site work as they do online; every other request is
// refused at once, so that nothing waits for a network.
#pragma once

#include <filesystem>

#include "service/http_client.h"

namespace loomhaven {

inline constexpr const char* offline_refusal = "离线浏览中，不访问网络";

class OfflineHttpClient final : public HttpClient {
 public:
  explicit OfflineHttpClient(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Throws HttpError(offline_refusal) for anything but a picture held in the folder.
  HttpResponse get(const HttpRequest& request) override;

 private:
  std::filesystem::path folder_;
};

}  // namespace loomhaven
