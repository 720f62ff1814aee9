// The start-up announcement and the rule for links tapped in it.
#pragma once

#include <string>
#include <string_view>

#include "model/endpoints.h"
#include "service/http_client.h"

namespace loomhaven {

inline constexpr std::string_view announcement_fallback =
    "获取公告失败，直接点击右侧获取内容即可正常获取";

// The announcement's text whatever the status, or the fallback text after any failure,
// within the announcement's request limits.
std::string fetch_announcement(HttpClient& http, const Endpoints& endpoints);

// Only web addresses leave the application: a link in the announcement that names another
// scheme (a file, a program handler) is not opened.
bool is_web_link(std::string_view address);

}  // namespace loomhaven
