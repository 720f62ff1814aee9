// The HTTP seam: every request of the system is a GET described by an HttpRequest.
// The production client is on libcurl; tests may pass their own.
#pragma once

#include <chrono>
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
  // Zero means no limit. The read limit bounds each wait for data, not the whole answer.
  std::chrono::milliseconds connect_timeout{0};
  std::chrono::milliseconds read_timeout{0};
  // Raised by logout or close: the transfer is aborted.
  const Cancellation* cancel = nullptr;
};

struct HttpResponse {
  long status = 0;
  // The charset parameter of Content-Type as declared ("" when none is declared).
  std::string charset;
  std::string body;
  // The cookies this response set: one value per name, the last one set.
  CookieMap cookies;
};

// A failure of the request itself: no connection, a time limit passed, a reset, a body
// cut short, a refused scheme. what() is the text shown to the user; it never holds a
// cookie value.
class HttpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Throws HttpError when no response could be had.
  virtual HttpResponse get(const HttpRequest& request) = 0;
};

}  // namespace loomhaven
