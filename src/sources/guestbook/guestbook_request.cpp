#include "sources/guestbook/guestbook_request.h"

#include <string>

namespace loomhaven::sources {

HttpRequest guestbook_request(const Endpoints& endpoints, const LoginKeys& keys,
                              std::int64_t start) {
  HttpRequest request;
  request.url = endpoints.guestbook_page();
  request.query = {
      {"uin", keys.uin},
      {"hostUin", keys.uin},
      {"start", std::to_string(start)},
      {"num", std::to_string(guestbook_messages_per_page)},
      {"g_tk", std::to_string(keys.g_tk)},
      {"format", "jsonp"},
      {"inCharset", "utf-8"},
      {"outCharset", "utf-8"},
  };
  return request;
}

}  // namespace loomhaven::sources
