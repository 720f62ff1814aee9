// The double's plain resources: the quote, the announcement, the logo, the loading
// animation, avatars, the feed's and the posts' pictures and the login-success page.
#include <charconv>
#include <string>

#include "fakeqzone/fake_state.h"
#include "fakeqzone/pictures.h"
#include "fakeqzone/post_generator.h"

namespace fakeqzone {

namespace {

constexpr char default_quote[] =
    R"({"id":1024,"hitokoto":"人生若只如初见，何事秋风悲画扇。","type":"i","from":"木兰词","length":16})";

// Cuts the origin and the query off a configured address, so that it can be compared with a
// request's path: what is left of "/a/b?x=1" is "/a/b", and an address that is an origin alone
// gives "/".
std::string path_of(const std::string& address) {
  std::string path = address.substr(loomhaven::origin_of(address).size());
  return path.empty() ? "/" : path.substr(0, path.find('?'));
}

// The 32-bit FNV-1a hash, which turns a text into a repeatable picture key. The product wraps by
// design, and the cast keeps bytes of 128 and more from being sign-extended where char is signed.
// An empty text keeps the start value.
std::uint32_t key_of(std::string_view text) {
  std::uint32_t key = 2166136261u;
  for (const char c : text) key = (key ^ static_cast<unsigned char>(c)) * 16777619u;
  return key;
}

Reply picture(std::string body, std::string type = "image/png") {
  Reply reply;
  reply.headers.emplace_back("Content-Type", std::move(type));
  reply.body = std::move(body);
  return reply;
}

// A picture of the feed or of a post, delivered as the picture fault says.
Reply content_picture(const FakeState& state, std::string body) {
  Reply reply = picture(std::move(body));
  reply.delay = state.picture_delay;
  if (state.picture_fault == PictureFault::stall) reply.delivery = Delivery::slow_headers;
  if (state.picture_fault == PictureFault::trickle) reply.delivery = Delivery::trickle;
  return reply;
}

}  // namespace

// Endpoint paths are compared first, so a configured address wins over the fixed paths below when
// both match; hosts are not compared. The lock is held until the reply is built, which also covers
// the state content_picture reads.
Reply answer_static(FakeState& state, const RecordedRequest& request) {
  const std::lock_guard lock{state.mutex};
  const loomhaven::Endpoints& e = state.endpoints;
  const std::string& path = request.path;

  if (path == path_of(e.quote)) {
    return text_reply(state.quote_status, "application/json; charset=utf-8",
                      state.quote_body.empty() ? default_quote : state.quote_body);
  }
  if (path == path_of(e.announcement)) {
    return text_reply(200, "text/markdown; charset=utf-8",
                      "# 公告\n\n这是离线演示用的服务替身，所有内容都是生成的。\n\n"
                      "- 点击左侧 **获取内容**，扫码后即可开始\n"
                      "- 说明与更新见 [项目主页](" +
                          e.author_page + ")\n");
  }
  if (path == path_of(e.logo)) return picture(keyed_png(7, 64));
  if (path == path_of(e.loading_animation)) return picture(tiny_gif(), "image/gif");
  if (path == path_of(e.placeholder_avatar)) return picture(keyed_png(0, 50));
  if (path == "/g") {
    const Pairs query = parse_query(request.query);
    // A missing nk and an empty one get the same picture.
    const std::string* nk = find_value(query, "nk");
    return picture(keyed_png(key_of(nk ? *nk : ""), 100));
  }
  if (path.rfind("/pic/", 0) == 0) {
    // Stays 0 when no number follows the five-character prefix or it does not fit; parsing stops
    // at the first other character, so "/pic/12.png" gives 12.
    unsigned number = 0;
    const char* first = path.data() + 5;
    std::from_chars(first, path.data() + path.size(), number);
    return content_picture(state, keyed_png(number, 120));
  }
  if (const auto file = post_picture_file(path)) {
    return content_picture(state, keyed_png(key_of(file->key), file->side));
  }
  if (path == "/qzone/v5/loginsucc.html") {
    return text_reply(200, "text/html; charset=utf-8", "<html><body>登录成功</body></html>");
  }
  return text_reply(404, "text/html; charset=utf-8", "<html><body>404 Not Found</body></html>");
}

}  // namespace fakeqzone
