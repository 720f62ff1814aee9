// The post list's requests, their query pairs in the order the service's own pages send
// them: a page of the owner's posts from a position, and one post whole with a page of
// its comments.
#pragma once

#include <cstdint>
#include <string>

#include "model/endpoints.h"
#include "service/http_client.h"
#include "service/login_keys.h"

namespace loomhaven::sources {

inline constexpr std::int64_t posts_per_page = 20;
inline constexpr std::int64_t comments_per_page = 20;

HttpRequest post_list_request(const Endpoints& endpoints, const LoginKeys& keys,
                              std::int64_t position);

HttpRequest post_detail_request(const Endpoints& endpoints, const LoginKeys& keys,
                                const std::string& tid, std::int64_t comment_position);

}  // namespace loomhaven::sources
