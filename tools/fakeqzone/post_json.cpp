/*
 * Turns generated posts into the JSON rows of the post list and of a post's detail. Both start
 * from post_row, which writes the shared fields, and then add text and comments under their own
 * limits. Texts go out in their sent form, with mention and emoji markup. Ordered JSON keeps the
 * fields in the order they are assigned, so moving a line here moves the field in the answer.
 */
#include "fakeqzone/post_json.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "fakeqzone/account_draws.h"

namespace fakeqzone {

namespace {

// Account numbers and comment ids go out as JSON numbers, as the service writes them.
long long number_of(const std::string& digits) { return std::stoll(digits); }

// Calls itself for the replies with `with_replies` false, so nesting ends after one level.
// "list_3" is left out when there are no replies. Ids and account numbers must be digits, or
// std::stoll throws.
nlohmann::ordered_json comment_row(const FakeQzone::PostComment& comment, bool with_replies) {
  nlohmann::ordered_json row;
  row["tid"] = number_of(comment.id);
  row["uin"] = number_of(comment.uin);
  row["name"] = comment.name;
  row["content"] = comment.sent_content;
  row["create_time"] = comment.time;
  row["createTime"] = service_time_text(comment.time);
  if (with_replies && !comment.replies.empty()) {
    nlohmann::ordered_json replies = nlohmann::ordered_json::array();
    for (const auto& reply : comment.replies) replies.push_back(comment_row(reply, false));
    row["list_3"] = std::move(replies);
  }
  return row;
}

// The names do not follow the sizes: "url2" is the largest picture and "url3" the one below it.
nlohmann::ordered_json picture_row(const FakeQzone::PostPicture& picture) {
  nlohmann::ordered_json row;
  row["pic_id"] = picture.id;
  row["smallurl"] = picture.small;
  row["url1"] = picture.medium;
  row["url2"] = picture.largest;
  row["url3"] = picture.large;
  return row;
}

// The post's fields but its text and comments, which the list and the detail give apart.
nlohmann::ordered_json post_row(const FakeQzone::Post& post, std::size_t pictures) {
  nlohmann::ordered_json row;
  row["tid"] = post.tid;
  row["uin"] = number_of(post.uin);
  row["name"] = post.name;
  row["created_time"] = post.created;
  row["createTime"] = service_date_text(post.created);
  row["cmtnum"] = post.comments.size();
  row["fwdnum"] = post.forward_count;
  // Counts all pictures, even when "pic" carries fewer: a listed post with 12 has "pictotal" 12
  // and nine rows.
  row["pictotal"] = post.pictures.size();
  if (!post.pictures.empty()) {
    nlohmann::ordered_json pic = nlohmann::ordered_json::array();
    for (std::size_t k = 0; k < std::min(pictures, post.pictures.size()); ++k) {
      pic.push_back(picture_row(post.pictures[k]));
    }
    row["pic"] = std::move(pic);
  }
  row["secret"] = post.is_private ? 1 : 0;
  row["right"] = post.is_private ? 64 : 1;
  row["source_name"] = post.device;
  row["lbs"] = {{"id", ""}, {"idname", ""}, {"name", post.location}, {"pos_x", ""}, {"pos_y", ""}};
  if (post.forward) {
    // The passed-on post's own id: the same draw, under its writer's number.
    char owner[9];
    // The mask keeps the low 32 bits, so the number always fills exactly eight digits: 4294967297
    // gives "00000001". Without it a larger number would need more digits than the buffer holds.
    std::snprintf(owner, sizeof owner, "%08llx",
                  static_cast<unsigned long long>(number_of(post.forwarded_uin)) & 0xFFFFFFFFull);
    // Swaps the first eight digits, the account part of a tid, and keeps the other sixteen.
    row["rt_tid"] = owner + post.tid.substr(8);
    row["rt_uin"] = number_of(post.forwarded_uin);
    row["rt_uinname"] = post.forwarded_name;
    row["rt_con"] = {{"content", post.forwarded_content}};
  }
  return row;
}

// A page that runs past the end is shortened, and one that starts there is an empty array: of 25
// comments, from 20 with count 20 gives the last five.
nlohmann::ordered_json comment_rows(const FakeQzone::Post& post, std::size_t from,
                                    std::size_t count) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (std::size_t j = from; j < std::min(from + count, post.comments.size()); ++j) {
    rows.push_back(comment_row(post.comments[j], true));
  }
  return rows;
}

}  // namespace

// "has_more_con" 1 tells the client that the text was cut and the detail has the rest. A post
// without comments has no "commentlist" at all, unlike in the detail.
nlohmann::ordered_json listed_post(const FakeQzone::Post& post) {
  nlohmann::ordered_json row = post_row(post, listed_pictures);
  row["content"] = post.listed_sent_content;
  row["has_more_con"] = post.long_text ? 1 : 0;
  if (!post.comments.empty()) row["commentlist"] = comment_rows(post, 0, listed_comments);
  return row;
}

// The text is whole here, so "has_more_con" is 0 even for a long post. "commentlist" is written
// even when the page is empty.
nlohmann::ordered_json detailed_post(const FakeQzone::Post& post, std::size_t comments_from,
                                     std::size_t comment_count) {
  nlohmann::ordered_json row = post_row(post, post.pictures.size());
  row["content"] = post.sent_content;
  row["has_more_con"] = 0;
  row["commentlist"] = comment_rows(post, comments_from, comment_count);
  return row;
}

}  // namespace fakeqzone
