#include "service/curl_http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "model/secret_memory.h"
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

// Header lines are few and short; a server that sends them without end is cut off.
constexpr std::size_t max_header_bytes = std::size_t{1} << 20;

std::string size_text(std::size_t bytes) {
  if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0) {
    return std::to_string(bytes >> 20) + " MiB";
  }
  if (bytes >= (std::size_t{1} << 10) && bytes % (std::size_t{1} << 10) == 0) {
    return std::to_string(bytes >> 10) + " KiB";
  }
  return std::to_string(bytes) + " bytes";
}

enum class Refusal { none, body_too_large, headers_too_large, out_of_memory };

// What the callbacks write into while the transfer runs.
struct Transfer {
  std::string body;
  std::size_t max_body = 0;
  ResponseHeaders headers;
  std::size_t header_bytes = 0;
  // The wait for data begins once the request has gone out; connecting has its own limit.
  bool request_sent = false;
  SteadyClock::time_point last_activity = SteadyClock::now();
  // Set by a callback that refused data: curl then ends the transfer with a write error,
  // and the caller learns the real reason from here. A callback neither throws nor
  // allocates for its refusal: an exception must not cross curl's C frames.
  Refusal refusal = Refusal::none;
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) noexcept {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  if (transfer.max_body > 0 && length > transfer.max_body - transfer.body.size()) {
    transfer.refusal = Refusal::body_too_large;
    return 0;
  }
  try {
    transfer.body.append(data, length);
  } catch (...) {
    transfer.refusal = Refusal::out_of_memory;
    return 0;
  }
  transfer.last_activity = SteadyClock::now();
  return length;
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) noexcept {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  transfer.header_bytes += length;
  if (transfer.header_bytes > max_header_bytes) {
    transfer.refusal = Refusal::headers_too_large;
    return 0;
  }
  try {
    transfer.headers.add_raw_line(std::string_view{data, length});
  } catch (...) {
    transfer.refusal = Refusal::out_of_memory;
    return 0;
  }
  transfer.last_activity = SteadyClock::now();
  return length;
}

int on_request_ready(void* user, char*, char*, int, int) noexcept {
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
    std::string line = name;
    if (value.empty()) {
      line += ';';
    } else {
      line += ": ";
      line += value;
    }
    curl_slist* extended = curl_slist_append(list.get(), line.c_str());
    if (extended == nullptr) throw HttpError("Out of memory");
    static_cast<void>(list.release());
    list.reset(extended);
  }
  return list;
}

std::string cookie_line(const CookieMap& cookies) {
  // Room for the whole line at once: a grown buffer would leave pieces of the login behind.
  std::size_t length = 0;
  for (const auto& [name, value] : cookies) length += name.size() + value.size() + 3;
  std::string line;
  line.reserve(length);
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

HttpError too_large_error(std::size_t cap) {
  return HttpError("The answer is larger than " + size_text(cap), HttpFailure::too_large);
}

[[noreturn]] void throw_refusal(Refusal refusal, std::size_t max_body) {
  switch (refusal) {
    case Refusal::body_too_large:
      throw too_large_error(max_body);
    case Refusal::headers_too_large:
      throw HttpError("The answer's headers are larger than " + size_text(max_header_bytes),
                      HttpFailure::too_large);
    case Refusal::out_of_memory:
    case Refusal::none:
      break;
  }
  throw HttpError("Out of memory while reading the answer", HttpFailure::too_large);
}

HttpError cancelled_error() { return HttpError("Operation cancelled", HttpFailure::cancelled); }

void check_limits(const HttpRequest& request, const Transfer& transfer,
                  SteadyClock::time_point started) {
  if (request.cancel != nullptr && request.cancel->cancelled()) throw cancelled_error();
  const auto now = SteadyClock::now();
  if (request.read_timeout.count() > 0 && transfer.request_sent &&
      now - transfer.last_activity > request.read_timeout) {
    throw HttpError("Operation timed out: no data received for " +
                        std::to_string(request.read_timeout.count()) + " ms",
                    HttpFailure::stalled);
  }
  if (request.total_timeout.count() > 0 && now - started > request.total_timeout) {
    throw HttpError("Operation timed out: the answer took longer than " +
                        std::to_string(request.total_timeout.count()) + " ms in all",
                    HttpFailure::deadline);
  }
}

// curl's result as the failure it stands for. Only the connect limit is left to curl's own
// timers, so its time-out is always that one.
HttpFailure failure_of(CURLcode result) {
  switch (result) {
    case CURLE_OPERATION_TIMEDOUT:
      return HttpFailure::connect_timeout;
    case CURLE_TOO_MANY_REDIRECTS:
      return HttpFailure::too_many_redirects;
    case CURLE_FILESIZE_EXCEEDED:
      return HttpFailure::too_large;
    default:
      return HttpFailure::transport;
  }
}

CURLcode run(CURLM* multi, CURL* easy, const HttpRequest& request, const Transfer& transfer) {
  const auto started = SteadyClock::now();
  const Attachment attachment{multi, easy};
  int running = 1;
  while (true) {
    const CURLMcode performed = curl_multi_perform(multi, &running);
    if (performed != CURLM_OK) throw HttpError(curl_multi_strerror(performed));
    if (running == 0) break;
    check_limits(request, transfer, started);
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
  if (request.cancel != nullptr && request.cancel->cancelled()) throw cancelled_error();
  EasyHandle easy{curl_easy_init()};
  MultiHandle multi{curl_multi_init()};
  if (!easy || !multi) throw HttpError("The request could not be prepared");
  CURL* const h = easy.get();

  Transfer transfer;
  transfer.max_body = request.max_body_bytes;
  char error_text[CURL_ERROR_SIZE] = {};
  const std::string url = with_query(request.url, request.query);
  const HeaderSlist headers = build_header_list(request.headers);
  std::string cookies = cookie_line(request.cookies);
  const WipedOnExit wiped(cookies);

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
  if (request.follow_redirects) set_option(h, CURLOPT_MAXREDIRS, redirect_limit);
  if (headers) set_option(h, CURLOPT_HTTPHEADER, headers.get());
  if (!cookies.empty()) set_option(h, CURLOPT_COOKIE, cookies.c_str());
  if (request.connect_timeout.count() > 0) {
    set_option(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connect_timeout.count()));
  }
  if (request.max_body_bytes > 0) {
    // A declared length over the cap is refused before any of the body is read.
    set_option(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.max_body_bytes));
  }

  const CURLcode result = run(multi.get(), h, request, transfer);
  if (transfer.refusal != Refusal::none) throw_refusal(transfer.refusal, transfer.max_body);
  if (result == CURLE_FILESIZE_EXCEEDED) throw too_large_error(request.max_body_bytes);
  if (result != CURLE_OK) {
    // curl's own texts name hosts, ports and causes, never header or cookie contents.
    throw HttpError(
        error_text[0] != '\0' ? std::string{error_text} : std::string{curl_easy_strerror(result)},
        failure_of(result));
  }

  HttpResponse response;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
  response.content_type = transfer.headers.last("content-type");
  response.charset = charset_of(response.content_type);
  response.cookies = transfer.headers.cookies();
  response.body = std::move(transfer.body);
  return response;
}

}  // namespace loomhaven
