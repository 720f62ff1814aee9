#include "sources/posts/post_page.h"

#include "sources/json_values.h"
#include "sources/service_text.h"

namespace loomhaven::sources {

namespace {

PostComment comment_of(const nlohmann::json& row, bool with_replies) {
  PostComment comment;
  comment.id = text_at(row, "tid");
  comment.uin = text_at(row, "uin");
  comment.name = text_at(row, "name");
  comment.time = number_or_zero(row, "create_time");
  comment.content = plain_mentions(text_at(row, "content"));
  if (const nlohmann::json* replies = with_replies ? array_at(row, "list_3") : nullptr) {
    for (const nlohmann::json& reply : *replies) {
      if (reply.is_object()) comment.replies.push_back(comment_of(reply, false));
    }
  }
  return comment;
}

PostPicture picture_of(const nlohmann::json& row) {
  PostPicture picture;
  picture.largest = text_at(row, "url2");
  picture.large = text_at(row, "url3");
  picture.medium = text_at(row, "url1");
  picture.small = text_at(row, "smallurl");
  picture.id = text_at(row, "pic_id");
  return picture;
}

std::optional<Post> post_of(const nlohmann::json& row) {
  if (!row.is_object()) return std::nullopt;
  Post post;
  post.tid = text_at(row, "tid");
  if (post.tid.empty()) return std::nullopt;
  post.uin = text_at(row, "uin");
  post.name = text_at(row, "name");
  post.created = number_or_zero(row, "created_time");
  post.content = plain_mentions(text_at(row, "content"));
  post.content_cut = number_or_zero(row, "has_more_con") == 1;
  post.comment_count = number_or_zero(row, "cmtnum");
  post.forward_count = number_or_zero(row, "fwdnum");
  post.picture_total = number_or_zero(row, "pictotal");
  if (const nlohmann::json* pictures = array_at(row, "pic")) {
    for (const nlohmann::json& picture : *pictures) {
      if (picture.is_object()) post.pictures.push_back(picture_of(picture));
    }
  }
  post.picture_total =
      std::max<std::int64_t>(post.picture_total, static_cast<std::int64_t>(post.pictures.size()));
  if (const nlohmann::json* comments = array_at(row, "commentlist")) {
    for (const nlohmann::json& comment : *comments) {
      if (comment.is_object()) post.comments.push_back(comment_of(comment, true));
    }
  }
  post.is_private = number_or_zero(row, "secret") == 1;
  if (const nlohmann::json* place = member(row, "lbs")) post.location = text_at(*place, "name");
  post.device = text_at(row, "source_name");
  const std::string forwarded = text_at(row, "rt_tid");
  if (!forwarded.empty()) {
    PostForward forward;
    forward.uin = text_at(row, "rt_uin");
    forward.name = text_at(row, "rt_uinname");
    if (const nlohmann::json* original = member(row, "rt_con")) {
      forward.content = plain_mentions(text_at(*original, "content"));
    }
    post.forward = std::move(forward);
  }
  return post;
}

}  // namespace

PostListPage read_post_list_page(std::string_view text) {
  PostListPage page;
  const nlohmann::json root = parse_list_answer(text);
  page.head = read_list_head(root, root);
  if (page.head.kind != ListAnswerKind::rows) return page;
  if (const nlohmann::json* rows = array_at(root, "msglist")) {
    page.rows = rows->size();
    for (const nlohmann::json& row : *rows) {
      if (auto post = post_of(row)) page.posts.push_back(std::move(*post));
    }
  }
  return page;
}

PostDetail read_post_detail(std::string_view text) {
  PostDetail detail;
  const nlohmann::json root = parse_list_answer(text);
  detail.head = read_list_head(root, root);
  if (detail.head.kind == ListAnswerKind::rows) detail.post = post_of(root);
  return detail;
}

}  // namespace loomhaven::sources
