/*
 * Converts the lists kept in one column to JSON text and back. Reading is lenient: text that does
 * not parse or has the wrong outer type gives an empty list or no forward, and a missing or
 * mistyped field gives an empty string or 0. The key names are written out on both sides, so a
 * renamed key must change in the writer and the reader together.
 */
#include "archive/source_rows.h"

#include <nlohmann/json.hpp>

namespace loomhaven::source_rows {

namespace {

using nlohmann::json;

std::string text(const json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string{};
}

// The type is checked first because get would convert a fraction: 1.5 gives 0 here, not 1.
std::int64_t number(const json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

// With exceptions turned off, a failed parse yields a discarded value, which is not an array and
// so ends up as the empty list.
json array_in(std::string_view text_json) {
  json parsed = json::parse(text_json, nullptr, false);
  return parsed.is_array() ? parsed : json::array();
}

// Only what a comment has: most have no id worth keeping apart and no replies, and a post
// keeps many comments.
json comment_value(const sources::PostComment& c) {
  json value = {{"uin", c.uin}, {"name", c.name}, {"time", c.time}, {"content", c.content}};
  if (!c.id.empty()) value["id"] = c.id;
  for (const sources::PostComment& reply : c.replies) {
    // The first push_back turns the missing key into an array, so a comment without replies gets
    // no "replies" key at all.
    value["replies"].push_back(comment_value(reply));
  }
  return value;
}

sources::PostComment comment_from(const json& value) {
  sources::PostComment c;
  // An entry that is not an object becomes a blank comment instead of being skipped, so
  // comments_of returns as many comments as the stored array has entries. Pictures and guestbook
  // replies skip such entries.
  if (!value.is_object()) return c;
  c.id = text(value, "id");
  c.uin = text(value, "uin");
  c.name = text(value, "name");
  c.time = number(value, "time");
  c.content = text(value, "content");
  if (const auto replies = value.find("replies"); replies != value.end() && replies->is_array()) {
    for (const json& reply : *replies) c.replies.push_back(comment_from(reply));
  }
  return c;
}

}  // namespace

std::string pictures_json(const std::vector<sources::PostPicture>& pictures) {
  json list = json::array();
  for (const sources::PostPicture& p : pictures) {
    list.push_back({{"largest", p.largest},
                    {"large", p.large},
                    {"medium", p.medium},
                    {"small", p.small},
                    {"id", p.id}});
  }
  return list.dump();
}

std::vector<sources::PostPicture> pictures_of(std::string_view json_text) {
  std::vector<sources::PostPicture> pictures;
  for (const json& value : array_in(json_text)) {
    if (!value.is_object()) continue;
    pictures.push_back(sources::PostPicture{text(value, "largest"), text(value, "large"),
                                            text(value, "medium"), text(value, "small"),
                                            text(value, "id")});
  }
  return pictures;
}

std::string comments_json(const std::vector<sources::PostComment>& comments) {
  json list = json::array();
  for (const sources::PostComment& c : comments) list.push_back(comment_value(c));
  return list.dump();
}

std::vector<sources::PostComment> comments_of(std::string_view json_text) {
  std::vector<sources::PostComment> comments;
  for (const json& value : array_in(json_text)) comments.push_back(comment_from(value));
  return comments;
}

// No forward gives no value rather than an empty object; the post update relies on this to keep
// the forward it holds.
std::optional<std::string> forward_json(const std::optional<sources::PostForward>& forward) {
  if (!forward) return std::nullopt;
  return json{{"uin", forward->uin}, {"name", forward->name}, {"content", forward->content}}.dump();
}

std::optional<sources::PostForward> forward_of(const std::optional<std::string>& json_text) {
  if (!json_text) return std::nullopt;
  const json value = json::parse(*json_text, nullptr, false);
  if (!value.is_object()) return std::nullopt;
  return sources::PostForward{text(value, "uin"), text(value, "name"), text(value, "content")};
}

std::string replies_json(const std::vector<sources::GuestbookReply>& replies) {
  json list = json::array();
  for (const sources::GuestbookReply& r : replies) {
    list.push_back({{"uin", r.uin}, {"name", r.name}, {"time", r.time}, {"content", r.content}});
  }
  return list.dump();
}

std::vector<sources::GuestbookReply> replies_of(std::string_view json_text) {
  std::vector<sources::GuestbookReply> replies;
  for (const json& value : array_in(json_text)) {
    if (!value.is_object()) continue;
    replies.push_back(sources::GuestbookReply{text(value, "uin"), text(value, "name"),
                                              number(value, "time"), text(value, "content")});
  }
  return replies;
}

// Goes one level deep: two comments, one of them with three replies, weigh 5, and replies to
// replies add nothing.
std::size_t comment_weight(const std::vector<sources::PostComment>& comments) {
  std::size_t weight = comments.size();
  for (const sources::PostComment& c : comments) weight += c.replies.size();
  return weight;
}

}  // namespace loomhaven::source_rows
