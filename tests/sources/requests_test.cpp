// The requests of the owner's lists: the address on the feed host and the query pairs in
// the order the service's own pages send them.
#include <gtest/gtest.h>

#include "sources/guestbook/guestbook_request.h"
#include "sources/posts/post_requests.h"

namespace loomhaven::sources {
namespace {

LoginKeys keys() {
  LoginKeys k;
  k.uin = "123456789";
  k.g_tk = 5381;
  return k;
}

TEST(SourceRequests, AskInTheServicesOwnOrder) {
  const Endpoints endpoints = Endpoints::all_at("http://127.0.0.1:9");
  const HttpRequest list = post_list_request(endpoints, keys(), 40);
  EXPECT_EQ(list.url,
            "http://127.0.0.1:9/proxy/domain/taotao.qq.com/cgi-bin/emotion_cgi_msglist_v6");
  EXPECT_EQ(list.query, (QueryList{{"uin", "123456789"},
                                   {"ftype", "0"},
                                   {"sort", "0"},
                                   {"pos", "40"},
                                   {"num", "20"},
                                   {"replynum", "100"},
                                   {"g_tk", "5381"},
                                   {"callback", "_preloadCallback"},
                                   {"code_version", "1"},
                                   {"format", "jsonp"},
                                   {"need_private_comment", "1"}}));

  const HttpRequest detail = post_detail_request(endpoints, keys(), "abc123", 20);
  EXPECT_EQ(detail.url,
            "http://127.0.0.1:9/proxy/domain/taotao.qq.com/cgi-bin/emotion_cgi_msgdetail_v6");
  EXPECT_EQ(detail.query, (QueryList{{"uin", "123456789"},
                                     {"tid", "abc123"},
                                     {"t1_source", "1"},
                                     {"not_trunc_con", "1"},
                                     {"pos", "20"},
                                     {"num", "20"},
                                     {"g_tk", "5381"},
                                     {"format", "jsonp"}}));

  const HttpRequest guestbook = guestbook_request(endpoints, keys(), 10);
  EXPECT_EQ(guestbook.url, "http://127.0.0.1:9/proxy/domain/m.qzone.qq.com/cgi-bin/new/get_msgb");
  EXPECT_EQ(guestbook.query, (QueryList{{"uin", "123456789"},
                                        {"hostUin", "123456789"},
                                        {"start", "10"},
                                        {"num", "10"},
                                        {"g_tk", "5381"},
                                        {"format", "jsonp"},
                                        {"inCharset", "utf-8"},
                                        {"outCharset", "utf-8"}}));
}

}  // namespace
}  // namespace loomhaven::sources
