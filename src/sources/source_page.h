// The owner's lists as the harvest walks them: which lists there are, how a page of each is
// asked for and read, and a page of either as one value. A new list adds its page type to
// SourcePage and its entry to list_sources().
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "model/endpoints.h"
#include "service/http_client.h"
#include "service/login_keys.h"
#include "sources/guestbook/guestbook_page.h"
#include "sources/posts/post_page.h"

namespace loomhaven::sources {

using SourcePage = std::variant<PostListPage, GuestbookPage>;

const ListAnswerHead& head_of(const SourcePage& page);
std::size_t rows_of(const SourcePage& page);

enum class SourceKey { posts, guestbook };

struct ListSource {
  SourceKey key;
  // The name the archive, the command line (--sources) and the exports' tables use.
  std::string_view name;
  // The list's title: "全部说说", "留言板".
  std::string_view title;
  // The folder of the offline site's pages of the list.
  std::string_view site_slug;
  std::int64_t page_size = 0;
  HttpRequest (*request)(const Endpoints& endpoints, const LoginKeys& keys,
                         std::int64_t position) = nullptr;
  SourcePage (*read)(std::string_view text) = nullptr;
};

// Every list beside the feed, in the order a harvest walks them.
std::span<const ListSource> list_sources();
const ListSource& list_source(SourceKey key);
// Every list's key, in the table's order: what a harvest walks unless told otherwise.
std::vector<SourceKey> every_list_source();
// Nothing for a name that names no list.
const ListSource* list_source_named(std::string_view name);

}  // namespace loomhaven::sources
