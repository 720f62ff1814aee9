#include "service/curl_http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "service/curl_response_headers.h"
#include "service/url_encoding.h"

namespace loomhaven {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How often the transfer loop looks at the cancellation and the read limit while the
// socket is quiet: the bound on how late either is noticed.
constexpr int poll_interval_ms = 25;

void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      throw HttpError("The HTTP library could not be initialised");
    }
  });
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;
using HeaderSlist = std::unique_ptr<curl_slist, SlistDeleter>;

// Keeps the easy handle attached to the multi handle only for the transfer's life.
class Attachment {
 public:
  Attachment(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy) {
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
      throw HttpError("The request could not be started");
    }
  }
  ~Attachment() { curl_multi_remove_handle(multi_, easy_); }
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;

 private:
  CURLM* multi_;
  CURL* easy_;
};

// What the callbacks write into while the transfer runs.
struct Transfer {
  std::string body;
  ResponseHeaders headers;
  // The wait for data begins once the request has gone out; connecting has its own limit.
  bool request_sent = false;
  SteadyClock::time_point last_activity = SteadyClock::now();
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  transfer.body.append(data, size * count);
  transfer.last_activity = SteadyClock::now();
  return size * count;
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  transfer.headers.add_raw_line(std::string_view{data, size * count});
  transfer.last_activity = SteadyClock::now();
  return size * count;
}

int on_request_ready(void* user, char*, char*, int, int) {
  auto& transfer = *static_cast<Transfer*>(user);
  transfer.request_sent = true;
  transfer.last_activity = SteadyClock::now();
  return CURL_PREREQFUNC_OK;
}

// A line break or NUL inside a header would let the text start a header of its own.
bool fits_one_header_line(std::string_view text) {
  return text.find_first_of(std::string_view{"\r\n\0", 3}) == std::string_view::npos;
}

HeaderSlist build_header_list(const HeaderList& headers) {
  HeaderSlist list;
  for (const auto& [name, value] : headers) {
    if (name.empty() || name.find(':') != std::string::npos || !fits_one_header_line(name) ||
        !fits_one_header_line(value)) {
      throw HttpError("A request header is not a valid header line");
    }
    // curl drops "name:" with nothing after it; "name;" is its way to send an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    curl_slist* extended = curl_slist_append(list.get(), line.c_str());
    if (extended == nullptr) throw HttpError("Out of memory");
    static_cast<void>(list.release());
    list.reset(extended);
  }
  return list;
}

std::string cookie_line(const CookieMap& cookies) {
  std::string line;
  for (const auto& [name, value] : cookies) {
    if (!fits_one_header_line(name) || !fits_one_header_line(value)) {
      throw HttpError("A request cookie is not valid in a header");
    }
    if (!line.empty()) line += "; ";
    line += name;
    line += '=';
    line += value;
  }
  return line;
}

template <typename T>
void set_option(CURL* easy, CURLoption option, T value) {
  if (curl_easy_setopt(easy, option, value) != CURLE_OK) {
    throw HttpError("The request could not be prepared");
  }
}

void check_limits(const HttpRequest& request, const Transfer& transfer) {
  if (request.cancel != nullptr && request.cancel->cancelled()) {
    throw HttpError("Operation cancelled");
  }
  if (request.read_timeout.count() > 0 && transfer.request_sent &&
      SteadyClock::now() - transfer.last_activity > request.read_timeout) {
    throw HttpError("Operation timed out: no data received for " +
                    std::to_string(request.read_timeout.count()) + " ms");
  }
}

CURLcode run(CURLM* multi, CURL* easy, const HttpRequest& request, const Transfer& transfer) {
  const Attachment attachment{multi, easy};
  int running = 1;
  while (true) {
    const CURLMcode performed = curl_multi_perform(multi, &running);
    if (performed != CURLM_OK) throw HttpError(curl_multi_strerror(performed));
    if (running == 0) break;
    check_limits(request, transfer);
    const CURLMcode polled = curl_multi_poll(multi, nullptr, 0, poll_interval_ms, nullptr);
    if (polled != CURLM_OK) throw HttpError(curl_multi_strerror(polled));
  }
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy) return message->data.result;
  }
  return CURLE_OK;
}

}  // namespace

CurlHttpClient::CurlHttpClient() { init_curl_once(); }

HttpResponse CurlHttpClient::get(const HttpRequest& request) {
  if (request.cancel != nullptr && request.cancel->cancelled()) {
    throw HttpError("Operation cancelled");
  }
  EasyHandle easy{curl_easy_init()};
  MultiHandle multi{curl_multi_init()};
  if (!easy || !multi) throw HttpError("The request could not be prepared");
  CURL* const h = easy.get();

  Transfer transfer;
  char error_text[CURL_ERROR_SIZE] = {};
  const std::string url = with_query(request.url, request.query);
  const HeaderSlist headers = build_header_list(request.headers);
  const std::string cookies = cookie_line(request.cookies);

  set_option(h, CURLOPT_URL, url.c_str());
  set_option(h, CURLOPT_HTTPGET, 1L);
  set_option(h, CURLOPT_PROTOCOLS_STR, "http,https");
  set_option(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set_option(h, CURLOPT_NOSIGNAL, 1L);
  set_option(h, CURLOPT_SSL_VERIFYPEER, 1L);
  set_option(h, CURLOPT_SSL_VERIFYHOST, 2L);
  set_option(h, CURLOPT_ERRORBUFFER, error_text);
  set_option(h, CURLOPT_WRITEFUNCTION, &on_body);
  set_option(h, CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
  set_option(h, CURLOPT_HEADERFUNCTION, &on_header);
  set_option(h, CURLOPT_HEADERDATA, static_cast<void*>(&transfer));
  set_option(h, CURLOPT_PREREQFUNCTION, &on_request_ready);
  set_option(h, CURLOPT_PREREQDATA, static_cast<void*>(&transfer));
  set_option(h, CURLOPT_FOLLOWLOCATION, request.follow_redirects ? 1L : 0L);
  if (request.follow_redirects) set_option(h, CURLOPT_MAXREDIRS, 10L);
  if (headers) set_option(h, CURLOPT_HTTPHEADER, headers.get());
  if (!cookies.empty()) set_option(h, CURLOPT_COOKIE, cookies.c_str());
  if (request.connect_timeout.count() > 0) {
    set_option(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connect_timeout.count()));
  }

  const CURLcode result = run(multi.get(), h, request, transfer);
  if (result != CURLE_OK) {
    // curl's own texts name hosts, ports and causes, never header or cookie contents.
    throw HttpError(error_text[0] != '\0' ? std::string{error_text}
                                          : std::string{curl_easy_strerror(result)});
  }

  HttpResponse response;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
  response.charset = charset_of(transfer.headers.last("content-type"));
  response.cookies = transfer.headers.cookies();
  response.body = std::move(transfer.body);
  return response;
}

}  // namespace loomhaven
