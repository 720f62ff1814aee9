#include "sources/posts/post_requests.h"

namespace loomhaven::sources {

HttpRequest post_list_request(const Endpoints& endpoints, const LoginKeys& keys,
                              std::int64_t position) {
  HttpRequest request;
  request.url = endpoints.post_list_page();
  request.query = {
      {"uin", keys.uin},
      {"ftype", "0"},
      {"sort", "0"},
      {"pos", std::to_string(position)},
      {"num", std::to_string(posts_per_page)},
      {"replynum", "100"},
      {"g_tk", std::to_string(keys.g_tk)},
      {"callback", "_preloadCallback"},
      {"code_version", "1"},
      {"format", "jsonp"},
      {"need_private_comment", "1"},
  };
  return request;
}

HttpRequest post_detail_request(const Endpoints& endpoints, const LoginKeys& keys,
                                const std::string& tid, std::int64_t comment_position) {
  HttpRequest request;
  request.url = endpoints.post_detail_page();
  request.query = {
      {"uin", keys.uin},
      {"tid", tid},
      {"t1_source", "1"},
      {"not_trunc_con", "1"},
      {"pos", std::to_string(comment_position)},
      {"num", std::to_string(comments_per_page)},
      {"g_tk", std::to_string(keys.g_tk)},
      {"format", "jsonp"},
  };
  return request;
}

}  // namespace loomhaven::sources
