// The HTTP client of a window opened on an archive without a login: it sends nothing and
// refuses every request, so that browsing, picture actions and exports of a backup work
// without any network at all and never wait for one.
#pragma once

#include "service/http_client.h"

namespace loomhaven {

inline constexpr const char* offline_refusal = "离线浏览中，不访问网络";

class OfflineHttpClient final : public HttpClient {
 public:
  HttpResponse get(const HttpRequest&) override { throw HttpError(offline_refusal); }
};

}  // namespace loomhaven
