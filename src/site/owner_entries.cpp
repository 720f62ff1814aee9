/*
 * Writes the articles for the owner's posts and guestbook messages, which month_page.cpp calls for
 * lists of those kinds. Both public functions open an article with open_entry, append their parts
 * in reading order to the same string, and close the article themselves. Comments and replies
 * share append_said, so names and times look alike at each level. Optional parts are left out when
 * empty, instead of leaving empty elements behind.
 */
#include "site/owner_entries.h"

#include <algorithm>

#include "export/post_pictures.h"
#include "site/lists_to_site.h"
#include "sources/service_time.h"

namespace loomhaven::site {

namespace {

// A name as the service gave it, or the account number when it gave none.
std::string_view shown_name(std::string_view name, std::string_view uin) {
  return name.empty() ? uin : name;
}

// The author as the other pages show them: with the avatar of the people met, else the
// avatar saved under their number.
SitePerson person_of(std::string_view uin, std::string_view name, const PeopleByUin& people) {
  // The name comes from the entry itself. A known person's avatar is used as it is, even when
  // empty; the fallback by number applies just to people missing from the map.
  const auto known = people.find(uin);
  return {std::string{uin}, std::string{shown_name(name, uin)},
          known != people.end() ? known->second->avatar : avatar_file_for(uin)};
}

// words goes into the markup as it stands, without append_text, so pass fixed text free of markup
// characters.
void append_private_mark(std::string& out, std::string_view words) {
  out += "<p class=\"marks\"><span class=\"private\">";
  out += words;
  out += "</span></p>\n";
}

// Who said it and when, then what: a comment, a reply, or the owner's reply in a guestbook.
void append_said(std::string& out, std::string_view name, std::string_view uin, std::int64_t time,
                 std::string_view content) {
  out += "<div class=\"said\"><span class=\"name\">";
  append_text(out, shown_name(name, uin));
  out += "</span>";
  append_time(out, sources::service_time(time));
  out += "</div><p class=\"said-text\">";
  append_text(out, content);
  out += "</p>";
}

// The replies under a comment or a guestbook message, as a list inside it.
template <typename Reply>
void append_replies(std::string& out, const std::vector<Reply>& replies) {
  // Serves both post comments and guestbook messages: a Reply type needs name, uin, time and
  // content. Callers skip the call when there are no replies, as an empty list would still be
  // written here.
  out += "<ol class=\"replies\">\n";
  for (const Reply& reply : replies) {
    out += "<li class=\"reply-item\">";
    append_said(out, reply.name, reply.uin, reply.time, reply.content);
    out += "</li>\n";
  }
  // No line break follows the list; append_comments closes its item right after it, and
  // append_guestbook_message adds the break itself.
  out += "</ol>";
}

void append_comments(std::string& out, const std::vector<sources::PostComment>& comments) {
  if (comments.empty()) return;
  out += "<ol class=\"thread\">\n";
  for (const sources::PostComment& comment : comments) {
    out += "<li class=\"comment-item\">";
    append_said(out, comment.name, comment.uin, comment.time, comment.content);
    if (!comment.replies.empty()) {
      out += "\n";
      append_replies(out, comment.replies);
    }
    out += "</li>\n";
  }
  out += "</ol>\n";
}

void append_forward(std::string& out, const sources::PostForward& forward) {
  out += "<blockquote class=\"forward\"><p class=\"forward-who\">转发自 <span class=\"name\">";
  // The forwarded author is shown by name alone, without avatar or time.
  append_text(out, shown_name(forward.name, forward.uin));
  out += "</span></p><p class=\"text\">";
  append_text(out, forward.content);
  out += "</p></blockquote>\n";
}

void append_pictures(std::string& out, const sources::Post& post, LocalFiles& files,
                     PageDepth depth) {
  if (!post.pictures.empty()) {
    out += "<div class=\"pics\">\n";
    for (const sources::PostPicture& picture : post.pictures) {
      append_picture(out, post_picture_file(picture), files, depth);
    }
    out += "</div>\n";
  }
  // The service sends at most nine of a post's pictures; it counts the rest.
  const auto sent = static_cast<std::int64_t>(post.pictures.size());
  // The comparison is signed, so a total of 0, or one below the pictures at hand, writes no
  // notice. Past it the difference is positive and can be cast: a total of 12 with 9 sent reports
  // 3.
  if (post.picture_total > sent) {
    out += "<p class=\"pic-missing\">另有 " +
           grouped(static_cast<std::size_t>(post.picture_total - sent)) +
           " 张图片服务端没有给出</p>\n";
  }
}

void append_place(std::string& out, const sources::Post& post) {
  // Checked first so that the paragraph isn't written empty; each half below is then tested on its
  // own.
  if (post.location.empty() && post.device.empty()) return;
  out += "<p class=\"post-meta\">";
  if (!post.location.empty()) {
    out += "<span class=\"place\">地点：";
    append_text(out, post.location);
    out += "</span>";
  }
  if (!post.device.empty()) {
    out += "<span class=\"device\">设备：";
    append_text(out, post.device);
    out += "</span>";
  }
  out += "</p>\n";
}

}  // namespace

void append_post(std::string& out, const sources::Post& post, const std::string& anchor,
                 const PeopleByUin& people, LocalFiles& files, PageDepth depth) {
  open_entry(out, "msg post", anchor, person_of(post.uin, post.name, people),
             sources::service_time(post.created), files, depth);
  if (post.is_private) append_private_mark(out, "仅自己可见");
  // The text paragraph is dropped just when a post has no words of its own but forwards something.
  // A post with neither still gets an empty paragraph.
  if (!post.content.empty() || !post.forward) {
    out += "<p class=\"text\">";
    append_text(out, post.content);
    out += "</p>\n";
  }
  if (post.forward) append_forward(out, *post.forward);
  append_pictures(out, post, files, depth);
  append_place(out, post);
  // The counts are the post's own fields, not the size of the comments below, so the two may
  // differ. They are raised to at least 0 before the cast, because -1 would turn into a huge
  // unsigned number.
  out += "<p class=\"counts\">评论 " +
         grouped(static_cast<std::size_t>(std::max<std::int64_t>(0, post.comment_count))) +
         " · 转发 " +
         grouped(static_cast<std::size_t>(std::max<std::int64_t>(0, post.forward_count))) +
         "</p>\n";
  append_comments(out, post.comments);
  out += "</article>\n";
}

void append_guestbook_message(std::string& out, const sources::GuestbookMessage& message,
                              const std::string& anchor, const PeopleByUin& people,
                              LocalFiles& files, PageDepth depth) {
  open_entry(out, "msg guest", anchor, person_of(message.uin, message.name, people),
             sources::service_time(message.time), files, depth);
  // The mark comes before the text, as in append_post, but with its own wording.
  if (message.is_private) append_private_mark(out, "仅主人可见");
  out += "<p class=\"text\">";
  append_text(out, message.content);
  out += "</p>\n";
  if (!message.replies.empty()) {
    append_replies(out, message.replies);
    out += "\n";
  }
  out += "</article>\n";
}

}  // namespace loomhaven::site
