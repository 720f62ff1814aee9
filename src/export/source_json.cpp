/*
 * Builds a JSON tree for each post or guestbook message and streams the trees out one record at a
 * time. The export functions nest two callbacks: the outer one receives the path to write, the
 * inner one the TextOut for that path. The write functions then hand one object per record to a
 * JsonArrayOut and call finish() after the last. Since ordered_json keeps insertion order, the
 * order of the assignments is the order of the keys in the output, and moving one changes the
 * exported layout.
 */
#include "export/source_json.h"

#include <nlohmann/json.hpp>

#include "export/json_array.h"
#include "export/source_values.h"

namespace loomhaven {

namespace {

using ordered_json = nlohmann::ordered_json;

// A time that cannot be shown becomes null, so the key stays in place: 1714523400 gives
// "2024-05-01 08:30:00", a negative time gives null.
ordered_json time_value(std::int64_t unix_seconds) {
  const auto text = service_time_text(unix_seconds);
  return text ? ordered_json(*text) : ordered_json(nullptr);
}

ordered_json text_or_null(const std::optional<std::string>& value) {
  return value ? ordered_json(*value) : ordered_json(nullptr);
}

// Serves both levels of a thread. A comment is built with `with_replies` true and calls this again
// with false for each reply, so the recursion ends one level down. A reply has no "replies" key,
// while a comment nobody answered has an empty array.
ordered_json comment_object(const sources::PostComment& comment, bool with_replies) {
  ordered_json o = ordered_json::object();
  o["uin"] = comment.uin;
  o["name"] = comment.name;
  o["time"] = time_value(comment.time);
  o["content"] = comment.content;
  if (with_replies) {
    o["replies"] = ordered_json::array();
    for (const sources::PostComment& reply : comment.replies) {
      o["replies"].push_back(comment_object(reply, false));
    }
  }
  return o;
}

ordered_json post_object(const sources::Post& post, const SavedPostPictures& saved) {
  ordered_json o = ordered_json::object();
  o["tid"] = post.tid;
  o["uin"] = post.uin;
  o["name"] = post.name;
  o["time"] = time_value(post.created);
  o["content"] = post.content;
  o["private"] = post.is_private;
  o["location"] = post.location;
  o["device"] = post.device;
  if (post.forward) {
    // nlohmann reads a braced list as an object only when each element is a pair starting with a
    // string; an element of another shape would turn the whole list into an array.
    o["forward"] = {{"uin", post.forward->uin},
                    {"name", post.forward->name},
                    {"content", post.forward->content}};
  } else {
    o["forward"] = nullptr;
  }
  // Copied from the record, not counted from the "comments" array below, so the two can differ.
  o["comment_count"] = post.comment_count;
  o["forward_count"] = post.forward_count;
  // Assigned before the loop so that a post without pictures still prints [] under this key.
  o["pictures"] = ordered_json::array();
  for (const sources::PostPicture& picture : post.pictures) {
    o["pictures"].push_back({{"url", post_picture_address(picture)},
                             {"file", text_or_null(saved.relative_path(picture))}});
  }
  o["comments"] = ordered_json::array();
  for (const sources::PostComment& comment : post.comments) {
    o["comments"].push_back(comment_object(comment, true));
  }
  return o;
}

ordered_json guestbook_object(const sources::GuestbookMessage& message) {
  ordered_json o = ordered_json::object();
  o["id"] = message.id;
  o["uin"] = message.uin;
  o["name"] = message.name;
  o["time"] = time_value(message.time);
  o["content"] = message.content;
  o["private"] = message.is_private;
  o["replies"] = ordered_json::array();
  for (const sources::GuestbookReply& reply : message.replies) {
    o["replies"].push_back({{"uin", reply.uin},
                            {"name", reply.name},
                            {"time", time_value(reply.time)},
                            {"content", reply.content}});
  }
  return o;
}

}  // namespace

void write_posts_json(const std::vector<sources::Post>& posts, const SavedPostPictures& saved,
                      TextOut& out) {
  JsonArrayOut array(out);
  for (const sources::Post& post : posts) array.add(post_object(post, saved));
  array.finish();
}

void write_guestbook_json(const std::vector<sources::GuestbookMessage>& messages, TextOut& out) {
  JsonArrayOut array(out);
  for (const sources::GuestbookMessage& message : messages) array.add(guestbook_object(message));
  array.finish();
}

ExportResult export_posts_json(const std::vector<sources::Post>& posts, const ExportTarget& target,
                               const SavedPostPictures& saved) {
  // Both lambdas hold references to the arguments, so they must run before this call returns.
  return write_export_file(ExportFormat::json, target, [&](const std::string& path) {
    write_text_file(path, target.eol, [&](TextOut& out) { write_posts_json(posts, saved, out); });
  });
}

ExportResult export_guestbook_json(const std::vector<sources::GuestbookMessage>& messages,
                                   const ExportTarget& target) {
  return write_export_file(ExportFormat::json, target, [&](const std::string& path) {
    write_text_file(path, target.eol, [&](TextOut& out) { write_guestbook_json(messages, out); });
  });
}

}  // namespace loomhaven
