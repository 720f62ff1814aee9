// Reading the post list's answers: a page of posts with the service's count of them, and
// one post whole (its detail, with its comments paged).
#pragma once

#include <string_view>
#include <vector>

#include "sources/list_answer.h"
#include "sources/posts/post.h"

namespace loomhaven::sources {

struct PostListPage {
  ListAnswerHead head;
  // Newest first, as the service sends them; none past the end of the list.
  std::vector<Post> posts;
  // The rows the answer held, readable or not: what the position moves on by.
  std::size_t rows = 0;
};

// Never throws: an answer that is no JSON object is `unreadable`, a row that is no post
// (no id) is left out but counted in `rows`.
PostListPage read_post_list_page(std::string_view text);

struct PostDetail {
  ListAnswerHead head;
  // The post as its detail has it; its comments are the page of them asked for.
  std::optional<Post> post;
};

PostDetail read_post_detail(std::string_view text);

}  // namespace loomhaven::sources
