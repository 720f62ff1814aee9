// Reads arbitrary bytes as an answer of the post list, a post's detail and the guestbook:
// never a crash, and a page never holds more records than rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sources/guestbook/guestbook_page.h"
#include "sources/posts/post_page.h"
#include "sources/service_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace loomhaven::sources;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const PostListPage posts = read_post_list_page(text);
  if (posts.posts.size() > posts.rows) std::abort();
  const GuestbookPage guestbook = read_guestbook_page(text);
  if (guestbook.messages.size() > guestbook.rows) std::abort();
  read_post_detail(text);
  plain_from_html(text);
  plain_mentions(text);
  return 0;
}
