// An HttpClient double for unit tests: it records every request and answers from a
// handler, so that a test states exactly what the service says.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "service/http_client.h"
#include "service/request_limits.h"

namespace loomhaven::testing {

class ScriptedHttp final : public HttpClient {
 public:
  // Called for every request; may throw HttpError to stand for a failed request.
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  ScriptedHttp() = default;
  explicit ScriptedHttp(Handler handler) : handler_(std::move(handler)) {}
  void set_handler(Handler handler);

  HttpResponse get(const HttpRequest& request) override;

  std::vector<HttpRequest> requests() const;
  std::size_t count() const;

  static HttpResponse ok(std::string body, std::string charset = "utf-8", long status = 200);

 private:
  mutable std::mutex mutex_;
  Handler handler_;
  std::vector<HttpRequest> requests_;
};

// The limits a request went out with, to compare with a kind's.
inline RequestLimits limits_of(const HttpRequest& request) {
  return RequestLimits{request.connect_timeout, request.read_timeout, request.total_timeout,
                       request.max_body_bytes};
}

}  // namespace loomhaven::testing
