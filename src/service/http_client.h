// The HTTP seam: every request of the system is a GET described by an HttpRequest.
// The production client is on libcurl; tests may pass their own.
#pragma once

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "model/page_session.h"
#include "model/timing.h"

namespace loomhaven {

using HeaderList = std::vector<std::pair<std::string, std::string>>;
using QueryList = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  // scheme://host[:port]/path, possibly with a query already written by the caller.
  std::string url;
  // Appended after the url's own query, percent-encoded, in this order; a key may repeat.
  QueryList query;
  // Sent in place of the client's default headers of the same names. Empty: the
  // client's defaults only.
  HeaderList headers;
  // Sent whole as one Cookie header; empty: no cookies.
  CookieMap cookies;
  bool follow_redirects = false;
  // Zero means no limit. The read limit bounds each wait for data; the total limit bounds
  // the whole request, redirects included, so that a server trickling a byte at a time
  // cannot keep it alive. Requests of the service client take these from one table
  // (request_limits.h).
  std::chrono::milliseconds connect_timeout{0};
  std::chrono::milliseconds read_timeout{0};
  std::chrono::milliseconds total_timeout{0};
  // The largest body taken; a longer one ends the request. Zero: no cap.
  std::size_t max_body_bytes = 0;
  // Raised by logout or close: the transfer is aborted.
  const Cancellation* cancel = nullptr;
};

struct HttpResponse {
  long status = 0;
  // The charset parameter of Content-Type as declared ("" when none is declared).
  std::string charset;
  // The Content-Type value as received, "" when none.
  std::string content_type;
  std::string body;
  // The cookies this response set: one value per name, the last one set.
  CookieMap cookies;
};

// Why a request failed, for callers (and tests) that act on the reason rather than the text.
enum class HttpFailure {
  transport,           // no connection, a reset, a body cut short, a refused scheme, ...
  cancelled,           // the request's cancellation was raised
  connect_timeout,     // no connection within the connect limit
  stalled,             // no data within the read limit
  deadline,            // the whole request outlasted its total limit
  too_large,           // the body outgrew its cap
  too_many_redirects,  // the redirect limit was reached
};

// A failure of the request itself. what() is the text shown to the user; it never holds
// a cookie value.
class HttpError : public std::runtime_error {
 public:
  explicit HttpError(const std::string& text, HttpFailure kind = HttpFailure::transport)
      : std::runtime_error(text), kind_(kind) {}
  HttpFailure kind() const { return kind_; }

 private:
  HttpFailure kind_;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Throws HttpError when no response could be had.
  virtual HttpResponse get(const HttpRequest& request) = 0;
};

}  // namespace loomhaven
