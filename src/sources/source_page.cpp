#include "sources/source_page.h"

#include <array>

#include "sources/guestbook/guestbook_request.h"
#include "sources/posts/post_requests.h"

namespace loomhaven::sources {

namespace {

SourcePage read_posts(std::string_view text) { return read_post_list_page(text); }
SourcePage read_guestbook(std::string_view text) { return read_guestbook_page(text); }

const std::array<ListSource, 2> sources{{
    {SourceKey::posts, "posts", "全部说说", "posts", posts_per_page, &post_list_request,
     &read_posts},
    {SourceKey::guestbook, "guestbook", "留言板", "guestbook", guestbook_messages_per_page,
     &guestbook_request, &read_guestbook},
}};

}  // namespace

const ListAnswerHead& head_of(const SourcePage& page) {
  return std::visit([](const auto& p) -> const ListAnswerHead& { return p.head; }, page);
}

std::size_t rows_of(const SourcePage& page) {
  return std::visit([](const auto& p) { return p.rows; }, page);
}

std::span<const ListSource> list_sources() { return sources; }

std::vector<SourceKey> every_list_source() {
  std::vector<SourceKey> keys;
  for (const ListSource& source : sources) keys.push_back(source.key);
  return keys;
}

const ListSource& list_source(SourceKey key) {
  for (const ListSource& source : sources) {
    if (source.key == key) return source;
  }
  return sources.front();
}

const ListSource* list_source_named(std::string_view name) {
  for (const ListSource& source : sources) {
    if (source.name == name) return &source;
  }
  return nullptr;
}

}  // namespace loomhaven::sources
