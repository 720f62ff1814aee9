// Feed answers for the service tests: the offset and count a feed request asked for, and
// a script-style body holding items the item parser reads.
#pragma once

#include <string>

#include "service/http_client.h"

namespace loomhaven::testing {

inline long long query_number(const HttpRequest& r, const std::string& key) {
  for (const auto& [k, v] : r.query) {
    if (k == key) return std::stoll(v);
  }
  return -1;
}

inline std::string feed_item(long long index) {
  return "<li class=\"f-single f-s-s\"><a class=\"f-name q_namecard\" link=\"nameCard_" +
         std::to_string(10000 + index % 7) + "\">friend" + std::to_string(index % 7) +
         "</a><div class=\"info-detail\">2019年3月4日 12:34</div>"
         "<p class=\"txt-box-title ellipsis-one\">message " +
         std::to_string(index) + "</p><a class=\"img-item\"><img src=\"http://p/" +
         std::to_string(index) + "\"></a></li>";
}

// Items [first, last) of an account, wrapped as the feed wraps them, with the closing
// fields the text extraction cuts away.
inline std::string feed_body(long long first, long long last) {
  std::string body = "_Callback({code:0,data:{data:[";
  for (long long i = first; i < last; ++i) {
    body += "{abstime:'1',html:'" + feed_item(i) + "',opuin:'10001',appid:'311'},";
  }
  body += "],main:{total:0,hasMoreFeeds:false,attach:'0000000000000000000000000'}}});";
  return body;
}

}  // namespace loomhaven::testing
